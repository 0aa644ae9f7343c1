// An XInput pad read as the game's gamepad: the same buttons and axes, in the same directions, as SDL's
// mapped controller gives on Linux, so the controls' mapping holds on both systems.
#include "platform/win32/xinput_gamepad.h"

#include <gtest/gtest.h>

namespace {

// Sets one XInput bit at a time. Its own button must read 0x80 and every other button 0, so a bit
// landing on two buttons, or two bits on one, fails.
TEST(XInputGamepad, EachButtonLandsOnItsOwnGamepadButton) {
    const struct {
        WORD bit;
        GamepadButton button;
    } cases[] = {
        {XINPUT_GAMEPAD_A, GAMEPAD_A},
        {XINPUT_GAMEPAD_B, GAMEPAD_B},
        {XINPUT_GAMEPAD_X, GAMEPAD_X},
        {XINPUT_GAMEPAD_Y, GAMEPAD_Y},
        {XINPUT_GAMEPAD_BACK, GAMEPAD_BACK},
        {XINPUT_GAMEPAD_START, GAMEPAD_START},
        {XINPUT_GAMEPAD_LEFT_THUMB, GAMEPAD_LEFT_STICK},
        {XINPUT_GAMEPAD_RIGHT_THUMB, GAMEPAD_RIGHT_STICK},
        {XINPUT_GAMEPAD_LEFT_SHOULDER, GAMEPAD_LEFT_SHOULDER},
        {XINPUT_GAMEPAD_RIGHT_SHOULDER, GAMEPAD_RIGHT_SHOULDER},
        {XINPUT_GAMEPAD_DPAD_UP, GAMEPAD_DPAD_UP},
        {XINPUT_GAMEPAD_DPAD_DOWN, GAMEPAD_DPAD_DOWN},
        {XINPUT_GAMEPAD_DPAD_LEFT, GAMEPAD_DPAD_LEFT},
        {XINPUT_GAMEPAD_DPAD_RIGHT, GAMEPAD_DPAD_RIGHT},
    };
    for (const auto& c : cases) {
        // Zeroed, so the one set bit is the only input.
        XINPUT_GAMEPAD pad = {};
        pad.wButtons = c.bit;
        GamepadSnapshot got;
        gamepadFromXInput(pad, &got);
        for (int b = 0; b < GAMEPAD_BUTTON_COUNT; ++b)
            EXPECT_EQ(got.buttons[b], b == c.button ? 0x80 : 0) << "XInput bit " << c.bit << ", button " << b;
    }
}

// Y is flipped as -1 - value: up 32767 gives -32768, rest 0 gives -1, down -32768 gives 32767, and
// 1000 gives -1001. Both ends stay in range, where plain negation of -32768 would not. X passes
// unchanged, and a trigger's 0 to 255 stretches to 0 to 32767 (128 gives 16448, 1 gives 128).
TEST(XInputGamepad, SticksPointDownForPositiveAndTriggersSpanTheirWholeRange) {
    const struct {
        const char* what;
        SHORT stick;      // XInput's, for both sticks' X and Y
        BYTE trigger;     // XInput's, for both triggers
        int16_t x, y, t;  // the game's
    } cases[] = {
        {"at rest", 0, 0, 0, -1, 0},
        {"right and up, full", 32767, 255, 32767, -32768, 32767},
        {"left and down, full", -32768, 128, -32768, 32767, 16448},
        {"a little right and up", 1000, 1, 1000, -1001, 128},
    };
    for (const auto& c : cases) {
        XINPUT_GAMEPAD pad = {};
        // Both sticks and both triggers get the same input, so each row checks the left and right
        // mappings together.
        pad.sThumbLX = pad.sThumbRX = c.stick;
        pad.sThumbLY = pad.sThumbRY = c.stick;
        pad.bLeftTrigger = pad.bRightTrigger = c.trigger;
        GamepadSnapshot got;
        gamepadFromXInput(pad, &got);
        EXPECT_EQ(got.axes[GAMEPAD_LEFT_X], c.x) << c.what;
        EXPECT_EQ(got.axes[GAMEPAD_RIGHT_X], c.x) << c.what;
        EXPECT_EQ(got.axes[GAMEPAD_LEFT_Y], c.y) << c.what;
        EXPECT_EQ(got.axes[GAMEPAD_RIGHT_Y], c.y) << c.what;
        EXPECT_EQ(got.axes[GAMEPAD_TRIGGER_LEFT], c.t) << c.what;
        EXPECT_EQ(got.axes[GAMEPAD_TRIGGER_RIGHT], c.t) << c.what;
    }
}

}  // namespace
