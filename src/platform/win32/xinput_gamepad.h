// An XInput pad read into the game's gamepad snapshot, whose buttons and axes follow SDL's mapped
// controller, so a pad plays the same on Windows and on Linux.
#pragma once

#include <windows.h>
#include <xinput.h>

#include "platform/platform.h"

void gamepadFromXInput(const XINPUT_GAMEPAD& pad, GamepadSnapshot* out);
