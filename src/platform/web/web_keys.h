// The browser's key names (KeyboardEvent.code, the physical key whatever the layout) to the game's
// DirectInput-style scan codes, as the desktop backends number them.
#pragma once

// 0 for a key the game has no use for (and for a null name).
int dikFromKeyCode(const char* code);
