// The player's controls around the game itself: window mode, volume keys, the command line, focus.
#pragma once

#include <cstdint>

// Reads --window or --fullscreen (this run only; the settings file keeps the toggled choice) and
// --renderer=gl1 or --renderer=gles2. False, after a line on stderr, for anything else.
bool applyCommandLine(int argc, char** argv);
// Start-up, before the window: reads the settings file and picks full screen or window.
void beginPlayerSettings();
// Start-up, after the sound system: puts the stored volumes into force.
void applySoundSettings();
// Once per frame after the input sample: M mutes or unmutes the music, minus and plus (main row or
// keypad) step its volume in tenths; each shows a notice. Not while a name is typed.
void serviceSettingsKeys();
// F11 or Alt+Enter: between full screen and the window, remembered in the settings file.
void toggleFullScreen();
