// Mapped game controllers on SDL's game-controller layer, for the real backend.
#pragma once

#include <SDL.h>

#include "platform/platform.h"

// True when SDL knows a mapping for the joystick at this index: it is read as a gamepad, not a joystick.
bool sdlIsMappedController(int deviceIndex);
// Follows controllers plugged in and pulled out.
void sdlGamepadEvent(const SDL_Event& event);
// The first mapped controller's state; false while none is attached.
bool sdlReadGamepad(GamepadSnapshot* state);
void sdlCloseGamepad();
