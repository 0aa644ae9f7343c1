// The player's controls around the game itself: window mode, volume keys, the command line, focus.
#pragma once

#include <cstdint>

#include "input/controls.h"

// Reads --window or --fullscreen (this run only; the settings file keeps the toggled choice) and
// --renderer=gl1 or --renderer=gles2. False, after a line on stderr, for anything else.
bool applyCommandLine(int argc, char** argv);
// Start-up, before the window: reads the settings file, puts its key bindings into force and picks full
// screen or window.
void beginPlayerSettings();
// Start-up, after the sound system: puts the stored volumes into force.
void applySoundSettings();
// Once per frame after the controls are read: the window toggle switches the window mode; mute mutes or
// unmutes the music, volume down and up step its volume in tenths, each with a notice, but not while a
// name is typed (those keys are letters of it).
void serviceSettingsKeys(const Controls& controls);
// The window toggle: between full screen and the window, remembered in the settings file.
void toggleFullScreen();
