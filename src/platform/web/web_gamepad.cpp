#include "platform/web/web_gamepad.h"

#include <cmath>
#include <cstring>

namespace {
// The standard mapping's button index for each of the game's buttons, in GamepadButton order.
constexpr int STANDARD_BUTTON[GAMEPAD_BUTTON_COUNT] = {
    0,   // A
    1,   // B
    2,   // X
    3,   // Y
    8,   // Back (select)
    16,  // Guide
    9,   // Start
    10,  // left stick pressed
    11,  // right stick pressed
    4,   // left shoulder
    5,   // right shoulder
    12,  // d-pad up
    13,  // d-pad down
    14,  // d-pad left
    15,  // d-pad right
};
constexpr int LEFT_TRIGGER = 6;
constexpr int RIGHT_TRIGGER = 7;

// SDL's range: -32768 at full left or up, 32767 at full right or down.
int16_t stick(double v) {
    if (!(v == v)) return 0;  // NaN from a confused driver reads as centred
    if (v <= -1.0) return -32768;
    if (v >= 1.0) return 32767;
    return int16_t(std::lround(v < 0 ? v * 32768.0 : v * 32767.0));
}

int16_t trigger(double v) {
    if (!(v > 0)) return 0;
    if (v >= 1.0) return 32767;
    return int16_t(std::lround(v * 32767.0));
}
}  // namespace

void gamepadFromStandard(const double* axes, int axisCount, const bool* pressed, const double* value,
                         int buttonCount, GamepadSnapshot* out) {
    std::memset(out, 0, sizeof *out);
    for (int b = 0; b < GAMEPAD_BUTTON_COUNT; ++b) {
        const int i = STANDARD_BUTTON[b];
        out->buttons[b] = i < buttonCount && pressed[i] ? 0x80 : 0;
    }
    for (int a = 0; a < 4; ++a) out->axes[GAMEPAD_LEFT_X + a] = a < axisCount ? stick(axes[a]) : 0;
    out->axes[GAMEPAD_TRIGGER_LEFT] = LEFT_TRIGGER < buttonCount ? trigger(value[LEFT_TRIGGER]) : 0;
    out->axes[GAMEPAD_TRIGGER_RIGHT] = RIGHT_TRIGGER < buttonCount ? trigger(value[RIGHT_TRIGGER]) : 0;
}
