// A mapped game controller turned into its pad inputs (buttons and latched axis sides) and the pointer.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// An analog input (a stick's side, a trigger) counts as a held button from the press level on, and
// stops counting only below the lower release level, so a stick resting near one level does not
// flicker between held and up.
constexpr int32_t GAMEPAD_PRESS_LEVEL = 16384;   // half way
constexpr int32_t GAMEPAD_RELEASE_LEVEL = 8192;  // a quarter of the way
constexpr int32_t GAMEPAD_POINTER_DEAD_ZONE = 6000;
constexpr float GAMEPAD_POINTER_SPEED = 700.0f;  // surface pixels per second with the right stick fully over
constexpr uint32_t GAMEPAD_POINTER_MAX_STEP_MS = 100;  // a long frame moves the pointer no further than this

// What of a controller the binding table can name: its buttons, in GamepadButton's order, then the left
// stick's four sides and the two triggers. The right stick is the pointer.
enum PadInput : uint8_t {
    PAD_BUTTON_FIRST = 0,  // GAMEPAD_A; the others follow in GamepadButton's order
    PAD_STICK_LEFT = GAMEPAD_BUTTON_COUNT,
    PAD_STICK_RIGHT,
    PAD_STICK_UP,
    PAD_STICK_DOWN,
    PAD_TRIGGER_LEFT,
    PAD_TRIGGER_RIGHT,
    PAD_INPUT_COUNT
};
constexpr int PAD_AXIS_SIDE_COUNT = PAD_INPUT_COUNT - PAD_STICK_LEFT;

// The analog inputs held from one frame to the next, and the pointer's unspent part-pixels.
struct GamepadControls {
    bool sideHeld[PAD_AXIS_SIDE_COUNT] = {};  // latched, from PAD_STICK_LEFT on
    float pointerRestX = 0.0f;                // surface pixels not yet moved
    float pointerRestY = 0.0f;
    uint32_t lastMs = 0;  // clock at the last read; 0 before the first
};

// What one read of the controller says: which pad inputs are down, and how far it moves the pointer in
// surface pixels.
struct GamepadReading {
    bool down[PAD_INPUT_COUNT];
    int32_t pointerDx, pointerDy;
};

// Reads one snapshot at clock reading nowMs (the frame's clock): every button as it is, the left stick's
// sides and the triggers through their latch, the right stick as pointer movement. What they do is the
// binding table's business.
void readGamepad(GamepadControls& controls, const GamepadSnapshot& pad, uint32_t nowMs, GamepadReading* out);
// Forgets every held input and the pointer's rest: the controller is gone or the window is away.
void dropGamepad(GamepadControls& controls);
