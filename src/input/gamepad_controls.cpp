// The controller's buttons, sticks and triggers as held keys, with the analog inputs latched.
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
    const int32_t leftX = pad.axes[GAMEPAD_LEFT_X];
    const bool left = latch(c.steerLeft, -leftX);
    const bool right = latch(c.steerRight, leftX);
    const bool gas = latch(c.accelerate, pad.axes[GAMEPAD_TRIGGER_RIGHT]);
    const bool brake = latch(c.brake, pad.axes[GAMEPAD_TRIGGER_LEFT]);

    out->down[KEY_ARROW_LEFT] = left || button(pad, GAMEPAD_DPAD_LEFT);
    out->down[KEY_ARROW_RIGHT] = right || button(pad, GAMEPAD_DPAD_RIGHT);
    out->down[KEY_ARROW_UP] = gas || button(pad, GAMEPAD_A);
    out->down[KEY_ARROW_DOWN] = brake || button(pad, GAMEPAD_B);
    out->down[KEY_SPACE] = button(pad, GAMEPAD_X);
    out->down[KEY_C] = button(pad, GAMEPAD_Y);
    out->down[KEY_V] = button(pad, GAMEPAD_LEFT_SHOULDER) || button(pad, GAMEPAD_RIGHT_SHOULDER);
    out->down[KEY_K] = button(pad, GAMEPAD_LEFT_STICK);
    out->down[KEY_LEFT_CTRL] = button(pad, GAMEPAD_BACK);
    out->down[KEY_ENTER] = button(pad, GAMEPAD_START);
    out->down[KEY_ESCAPE] = button(pad, GAMEPAD_START);
    out->down[MOUSE_LEFT] = button(pad, GAMEPAD_A);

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
