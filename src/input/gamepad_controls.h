// A mapped game controller turned into the keys and the pointer the game already reads.
#pragma once

#include <cstdint>

#include "input/key_codes.h"
#include "platform/platform.h"

// An analog input (a stick's side, a trigger) counts as a held key from the press level on, and
// stops counting only below the lower release level, so a stick resting near one level does not
// flicker between held and up.
constexpr int32_t GAMEPAD_PRESS_LEVEL = 16384;   // half way
constexpr int32_t GAMEPAD_RELEASE_LEVEL = 8192;  // a quarter of the way
constexpr int32_t GAMEPAD_POINTER_DEAD_ZONE = 6000;
constexpr float GAMEPAD_POINTER_SPEED = 700.0f;  // surface pixels per second with the right stick fully over
constexpr uint32_t GAMEPAD_POINTER_MAX_STEP_MS = 100;  // a long frame moves the pointer no further than this

// The analog inputs held from one frame to the next, and the pointer's unspent part-pixels.
struct GamepadControls {
    bool steerLeft = false;
    bool steerRight = false;
    bool accelerate = false;
    bool brake = false;
    float pointerRestX = 0.0f;  // surface pixels not yet moved
    float pointerRestY = 0.0f;
    uint32_t lastMs = 0;  // clock at the last read; 0 before the first
};

// What one read of the controller asks of the game: which KeyCodes it holds down, and how far it
// moves the pointer in surface pixels.
struct GamepadReading {
    bool down[KEY_CODE_COUNT];
    int32_t pointerDx, pointerDy;
};

// Reads one snapshot at clock reading nowMs (the frame's clock) into the keys it holds:
//   left stick or d-pad: arrow left/right;  right trigger or A: arrow up;  left trigger or B: arrow down;
//   X: Space;  Y: C;  either shoulder: V;  left-stick click: K;  Back: left Ctrl;
//   Start: Enter and Escape (the menu reads the one, the race and its screens the other);
//   A: also the left mouse button, for the screens' buttons under the pointer; right stick: the pointer.
void readGamepad(GamepadControls& controls, const GamepadSnapshot& pad, uint32_t nowMs, GamepadReading* out);
// Forgets every held input and the pointer's rest: the controller is gone or the window is away.
void dropGamepad(GamepadControls& controls);
