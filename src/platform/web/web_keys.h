// The browser's key names (KeyboardEvent.code, the physical key whatever the layout) to the game's
// DirectInput-style scan codes, as the desktop backends number them.
#pragma once

#include <string>

// 0 for a key the game has no use for (and for a null name).
int dikFromKeyCode(const char* code);

// What a key press types, as code page 1254 bytes, from the character the browser names for it
// (KeyboardEvent.key, UTF-8: "ş", "A", " "): one character or none. Longer names ("Enter", "Dead"),
// control characters, characters 1254 lacks and chords with Ctrl or Cmd type nothing; AltGr arrives
// as Ctrl+Alt and does type.
std::string typedByKey(const char* key, bool ctrl, bool alt, bool meta);
