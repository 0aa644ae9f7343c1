// The game's key numbering and the four-value state every key and button has in a frame.
#pragma once

#include <cstdint>

using KeyCode = uint16_t;
constexpr KeyCode KEY_CODE_COUNT = 270;

enum KeyState : uint8_t {
    KEY_STATE_UP = 0,        // not down, and not released at this frame's update
    KEY_STATE_RELEASED = 1,  // went up at this frame's update
    KEY_STATE_PRESSED = 2,   // went down at this frame's update
    KEY_STATE_HELD = 3,      // down now and at the previous update
};

// Keys the game tests, by their KeyCode.
constexpr KeyCode KEY_BACKSPACE = 8;
constexpr KeyCode KEY_TAB = 9;
constexpr KeyCode KEY_ENTER = 13;
constexpr KeyCode KEY_ESCAPE = 27;
constexpr KeyCode KEY_SPACE = 32;
constexpr KeyCode KEY_MINUS = 45;
constexpr KeyCode KEY_EQUALS = 61;  // the main row's plus
constexpr KeyCode KEY_A = 97;
constexpr KeyCode KEY_C = 99;
constexpr KeyCode KEY_D = 100;
constexpr KeyCode KEY_K = 107;
constexpr KeyCode KEY_M = 109;
constexpr KeyCode KEY_S = 115;
constexpr KeyCode KEY_V = 118;
constexpr KeyCode KEY_W = 119;
constexpr KeyCode KEY_LEFT_SHIFT = 128;
constexpr KeyCode KEY_RIGHT_SHIFT = 129;
constexpr KeyCode KEY_LEFT_CTRL = 130;
constexpr KeyCode KEY_RIGHT_CTRL = 131;
constexpr KeyCode KEY_ARROW_LEFT = 134;
constexpr KeyCode KEY_ARROW_RIGHT = 135;
constexpr KeyCode KEY_ARROW_UP = 136;
constexpr KeyCode KEY_ARROW_DOWN = 137;
constexpr KeyCode KEY_F1 = 138;  // F1 to F10 follow in order, then F11 and F12
constexpr KeyCode KEY_F11 = 148;
constexpr KeyCode KEY_KEYPAD_MINUS = 158;
constexpr KeyCode KEY_KEYPAD_PLUS = 159;
constexpr KeyCode KEY_PAUSE = 176;
// A touch screen's on-screen controls (the browser's page draws them), held like keys: steer left and
// right, accelerate, brake, handbrake, next camera, horn, pause, in that order. They come in the
// keyboard snapshot (at TOUCH_SCAN_FIRST on), so the journal keeps them with the keys.
constexpr KeyCode KEY_TOUCH_FIRST = 240;
constexpr int TOUCH_CONTROL_COUNT = 8;
constexpr KeyCode MOUSE_LEFT = 256;
constexpr KeyCode MOUSE_RIGHT = 257;
constexpr KeyCode MOUSE_MIDDLE = 258;
constexpr KeyCode MOUSE_BUTTON4 = 259;
constexpr KeyCode JOY_BUTTON_0 = 260;
