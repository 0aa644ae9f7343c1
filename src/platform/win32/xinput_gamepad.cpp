// XInput's pad state in the game's gamepad terms.
#include "platform/win32/xinput_gamepad.h"

#include <cstring>

namespace {
// The game's buttons in order, each with XInput's bit; the guide button is not XInput's to give.
constexpr WORD BUTTON_BITS[GAMEPAD_BUTTON_COUNT] = {
    XINPUT_GAMEPAD_A,
    XINPUT_GAMEPAD_B,
    XINPUT_GAMEPAD_X,
    XINPUT_GAMEPAD_Y,
    XINPUT_GAMEPAD_BACK,
    0,
    XINPUT_GAMEPAD_START,
    XINPUT_GAMEPAD_LEFT_THUMB,
    XINPUT_GAMEPAD_RIGHT_THUMB,
    XINPUT_GAMEPAD_LEFT_SHOULDER,
    XINPUT_GAMEPAD_RIGHT_SHOULDER,
    XINPUT_GAMEPAD_DPAD_UP,
    XINPUT_GAMEPAD_DPAD_DOWN,
    XINPUT_GAMEPAD_DPAD_LEFT,
    XINPUT_GAMEPAD_DPAD_RIGHT,
};

// XInput's sticks point up for positive; ours point down. The bitwise flip maps the whole range onto
// itself (32767 to -32768 and back), where a plain minus would overflow at one end.
int16_t downward(SHORT up) {
    return int16_t(~up);
}

// 0 to 255 spread over 0 to 32767, both ends exact.
int16_t triggerAxis(BYTE value) {
    return int16_t((int(value) << 7) | (int(value) >> 1));
}
}  // namespace

void gamepadFromXInput(const XINPUT_GAMEPAD& pad, GamepadSnapshot* out) {
    std::memset(out, 0, sizeof *out);
    for (int b = 0; b < GAMEPAD_BUTTON_COUNT; ++b)
        out->buttons[b] = (BUTTON_BITS[b] && (pad.wButtons & BUTTON_BITS[b])) ? 0x80 : 0;
    out->axes[GAMEPAD_LEFT_X] = pad.sThumbLX;
    out->axes[GAMEPAD_LEFT_Y] = downward(pad.sThumbLY);
    out->axes[GAMEPAD_RIGHT_X] = pad.sThumbRX;
    out->axes[GAMEPAD_RIGHT_Y] = downward(pad.sThumbRY);
    out->axes[GAMEPAD_TRIGGER_LEFT] = triggerAxis(pad.bLeftTrigger);
    out->axes[GAMEPAD_TRIGGER_RIGHT] = triggerAxis(pad.bRightTrigger);
}
