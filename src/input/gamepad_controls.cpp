// The controller's buttons, sticks and triggers as pad inputs, with the analog inputs latched.
#include "input/gamepad_controls.h"

#include <cstring>

namespace {
bool latch(bool& held, int32_t level) {
    held = held ? level >= GAMEPAD_RELEASE_LEVEL : level >= GAMEPAD_PRESS_LEVEL;
    return held;
}

bool button(const GamepadSnapshot& pad, GamepadButton b) {
    return (pad.buttons[b] & 0x80) != 0;
}

// The stick's deflection past the dead zone, as a share of the rest of its travel, -1 to 1.
float deflection(int16_t axis) {
    const float span = 32767.0f - float(GAMEPAD_POINTER_DEAD_ZONE);
    if (axis > GAMEPAD_POINTER_DEAD_ZONE) return float(axis - GAMEPAD_POINTER_DEAD_ZONE) / span;
    if (axis < -GAMEPAD_POINTER_DEAD_ZONE) {
        const float d = float(axis + GAMEPAD_POINTER_DEAD_ZONE) / span;
        return d < -1.0f ? -1.0f : d;
    }
    return 0.0f;
}

// Whole pixels to move now; the part-pixel stays for the next frame.
int32_t spend(float& rest, float add) {
    rest += add;
    const int32_t whole = int32_t(rest);
    rest -= float(whole);
    return whole;
}
}  // namespace

void readGamepad(GamepadControls& c, const GamepadSnapshot& pad, uint32_t nowMs, GamepadReading* out) {
    std::memset(out->down, 0, sizeof out->down);
    for (int b = 0; b < GAMEPAD_BUTTON_COUNT; ++b)
        out->down[PAD_BUTTON_FIRST + b] = button(pad, GamepadButton(b));
    // Each side's level, in the order of the PadInput sides: the sticks' negative half is left and up.
    const int32_t levels[PAD_AXIS_SIDE_COUNT] = {
        -int32_t(pad.axes[GAMEPAD_LEFT_X]), pad.axes[GAMEPAD_LEFT_X],
        -int32_t(pad.axes[GAMEPAD_LEFT_Y]), pad.axes[GAMEPAD_LEFT_Y],
        pad.axes[GAMEPAD_TRIGGER_LEFT],     pad.axes[GAMEPAD_TRIGGER_RIGHT],
    };
    for (int side = 0; side < PAD_AXIS_SIDE_COUNT; ++side)
        out->down[PAD_STICK_LEFT + side] = latch(c.sideHeld[side], levels[side]);

    uint32_t elapsed = c.lastMs ? nowMs - c.lastMs : 0;
    if (elapsed > GAMEPAD_POINTER_MAX_STEP_MS) elapsed = GAMEPAD_POINTER_MAX_STEP_MS;
    c.lastMs = nowMs ? nowMs : 1;
    const float seconds = float(elapsed) / 1000.0f;
    out->pointerDx =
        spend(c.pointerRestX, deflection(pad.axes[GAMEPAD_RIGHT_X]) * GAMEPAD_POINTER_SPEED * seconds);
    out->pointerDy =
        spend(c.pointerRestY, deflection(pad.axes[GAMEPAD_RIGHT_Y]) * GAMEPAD_POINTER_SPEED * seconds);
}

void dropGamepad(GamepadControls& controls) {
    controls = GamepadControls();
}
