// The Gamepad API's standard mapping as the game's mapped gamepad (the layout SDL gives the desktop).
#pragma once

#include "platform/platform.h"

// `axes` from -1 to 1 (down and right positive, as the standard mapping has them), `pressed` and
// `value` (0 to 1) per button in the standard mapping's order; missing buttons and axes read as idle.
void gamepadFromStandard(const double* axes, int axisCount, const bool* pressed, const double* value,
                         int buttonCount, GamepadSnapshot* out);
