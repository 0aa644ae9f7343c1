// Keyboard, mouse, joystick and gamepad, sampled once per frame into a KeyState for every input, and
// the binding table the frame's controls are read through.
#pragma once

#include <cstdint>

#include "input/bindings.h"
#include "input/gamepad_controls.h"
#include "input/key_codes.h"
#include "platform/platform.h"

constexpr int ACQUIRE_RETRIES = 50;

// Results of the device calls: 0 for success, negative for a failure (callers ignore them).
constexpr int32_t INPUT_OK = 0;
constexpr int32_t INPUT_NO_DEVICE = -1;
constexpr int32_t INPUT_LOST = -2;

// One step of the four-state machine every key, button and pad input has, with its reading this frame.
void advanceState(uint8_t& state, bool down);

class InputDevices {
public:
    InputDevices();
    virtual ~InputDevices();

    // Opens the devices the platform has; once, at start-up.
    int32_t create();
    void setMouseRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Samples every device and advances every KeyState; the first step of every frame, at the frame's clock
    // reading nowMs.
    int32_t update(uint32_t nowMs);
    uint16_t keyState(KeyCode code) const;
    // The state of any input a binding can name: a KeyCode or a pad input; 0 for anything else.
    uint16_t inputState(InputCode code) const;
    void mousePosition(int32_t* x, int32_t* y) const;
    void release();
    // The platform reported F11 or Alt+Enter. True when window_toggle holds WINDOW_KEYS_INPUT: the caller
    // switches the window at once, as the event comes. Otherwise the input is pressed at the next
    // update, for whichever action holds it.
    bool windowKeysEvent();

    // Steps one key's state machine with its current up/down reading.
    void advanceKey(KeyCode code, bool down);

    bool opened;  // create ran and the platform answered
    bool keyboardPresent;
    bool mousePresent;
    bool joystickPresent;
    int32_t mouseActive;     // set while the mouse is believed taken
    int32_t joystickActive;  // set while the joystick is believed taken
    float mouseSensitivity;
    int32_t mouseMinX, mouseMinY, mouseMaxX, mouseMaxY;
    int32_t pointerX, pointerY;  // screen pixels
    uint8_t keyStates[KEY_CODE_COUNT];
    uint8_t keyboardSnapshot[KEYBOARD_SNAPSHOT_SIZE];
    int32_t scanToKeyCode[KEYBOARD_SNAPSHOT_SIZE];
    int32_t accelThreshold1, accelThreshold2;  // mouse counts
    double accelFactor1, accelFactor2;
    uint8_t padStates[PAD_INPUT_COUNT];  // a mapped controller's inputs, stepped like the keys
    uint8_t windowKeysState;             // WINDOW_KEYS_INPUT's state: pressed or up
    bool windowKeysSeen;                 // its event came since the last update
    GamepadControls gamepad;             // its latched analog inputs and the pointer's rest
    Bindings bindings;                   // the defaults until start-up puts the player's in

private:
    int32_t acquireKeyboard();
    int32_t acquireMouse();
    int32_t acquireJoystick();
    void buildScanTable();
};

// The one input object; built empty before start-up, opened by startUp, released at exit.
extern InputDevices inputDevices;
