// The key-state machine, the mouse acceleration and bounds, lost devices and the joystick, over journals.
#include <gtest/gtest.h>

#include "input/input_devices.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "support/journal_builder.h"

namespace {
// Runs update() once per journal frame, as the loop does, and returns the state of `code` after each.
std::vector<uint16_t> statesOf(InputDevices& input, const Journal& journal, KeyCode code) {
    scriptLoad(journal);
    input.create();
    std::vector<uint16_t> out;
    WindowEvent e;
    for (size_t i = 0; i < journal.frames.size(); ++i) {
        while (platformPollEvent(&e)) {
        }
        input.update(platformMilliseconds());
        out.push_back(input.keyState(code));
    }
    return out;
}

constexpr uint16_t U = KEY_STATE_UP, R = KEY_STATE_RELEASED, P = KEY_STATE_PRESSED, H = KEY_STATE_HELD;
}  // namespace

TEST(KeyState, PressHoldReleaseAndPressRightAfterRelease) {
    InputDevices input;
    JournalBuilder j;
    j.frames(1)
        .hold(SCAN_ENTER)
        .frames(3)
        .lift(SCAN_ENTER)
        .frames(2)
        .hold(SCAN_ENTER)
        .frames(1)
        .lift(SCAN_ENTER)
        .frames(1)
        .hold(SCAN_ENTER)
        .frames(1);
    EXPECT_EQ(statesOf(input, j.journal(), KEY_ENTER), (std::vector<uint16_t>{U, P, H, H, R, U, P, R, P}));
}

TEST(KeyState, AdvanceKeyTable) {
    struct Row {
        uint8_t from;
        bool down;
        uint8_t to;
    };
    const Row rows[] = {{U, true, P},  {R, true, P},  {P, true, H},  {H, true, H},
                        {U, false, U}, {R, false, U}, {P, false, R}, {H, false, R}};
    for (const Row& row : rows) {
        InputDevices input;
        input.keyStates[KEY_A] = row.from;
        input.advanceKey(KEY_A, row.down);
        EXPECT_EQ(input.keyStates[KEY_A], row.to) << int(row.from) << (row.down ? " down" : " up");
    }
}

TEST(KeyState, CodesPastTheTableReadUp) {
    InputDevices input;
    EXPECT_EQ(input.keyState(270), 0);
    EXPECT_EQ(input.keyState(0xFFFF), 0);
}

TEST(KeyState, PauseKeyFourthMouseButtonAndWindowsKeysNeverChange) {
    InputDevices input;
    JournalBuilder j;
    j.hold(219).hold(220).hold(221).holdMouse(3).frames(3);  // the two Windows keys and the menu key
    scriptLoad(j.journal());
    input.create();
    WindowEvent e;
    for (int i = 0; i < 3; ++i) {
        while (platformPollEvent(&e)) {
        }
        input.update(platformMilliseconds());
    }
    for (int code = 0; code < KEY_CODE_COUNT; ++code) EXPECT_EQ(input.keyState(KeyCode(code)), U) << code;
}

TEST(KeyState, FocusLossResetsTheKeyboardWhenItIsRegained) {
    InputDevices input;
    JournalBuilder j;
    j.hold(SCAN_W).frames(3).focus(false).frames(2).focus(true).frames(2);
    // Lost: nothing changes while away. Regained: every key starts up, then W is pressed anew.
    EXPECT_EQ(statesOf(input, j.journal(), KEY_W), (std::vector<uint16_t>{P, H, H, H, H, U, P}));
}

TEST(KeyState, JoystickHotPlugAndUnplug) {
    InputDevices input;
    JournalBuilder j;
    // Held when it is pulled out, held again when it comes back: the return reads as a fresh press.
    j.frames(1).joystick(true).holdJoystick(2).frames(2).joystick(false).frames(1);
    j.joystick(true).holdJoystick(2).frames(2);
    EXPECT_EQ(statesOf(input, j.journal(), KeyCode(JOY_BUTTON_0 + 2)),
              (std::vector<uint16_t>{U, P, H, U, P, H}));
}

TEST(MouseInput, AccelerationTable) {
    struct Row {
        int counts;
        int moved;
    };
    // The extremes double past the 32-bit range and stop at the bounds of the unset rectangle.
    const Row rows[] = {{1, 1},
                        {2, 2},
                        {3, 4},
                        {4, 6},
                        {5, 7},
                        {6, 9},
                        {7, 14},
                        {-3, -4},
                        {-7, -14},
                        {0, 0},
                        {INT32_MIN, INT32_MIN},
                        {INT32_MIN + 1, INT32_MIN},
                        {INT32_MAX, INT32_MAX - 1}};
    for (const Row& row : rows) {
        InputDevices input;
        JournalBuilder j;
        j.moveMouse(row.counts, row.counts).frames(1);
        statesOf(input, j.journal(), MOUSE_LEFT);
        // The platform's pointer starts at 0,0 with no rectangle set.
        EXPECT_EQ(input.pointerX, row.moved) << row.counts;
        EXPECT_EQ(input.pointerY, row.moved) << row.counts;
    }
}

TEST(MouseInput, PointerStaysInsideTheStartUpRectangle) {
    InputDevices input;
    JournalBuilder j;
    j.moveMouse(5000, 5000).frames(1).moveMouse(-9000, -9000).frames(1);
    scriptLoad(j.journal());
    input.create();
    input.setMouseRect(1014, 763, 0, 0);  // corners in either order
    WindowEvent e;
    while (platformPollEvent(&e)) {
    }
    input.update(platformMilliseconds());
    EXPECT_EQ(input.pointerX, 1013);
    EXPECT_EQ(input.pointerY, 762);
    while (platformPollEvent(&e)) {
    }
    input.update(platformMilliseconds());
    EXPECT_EQ(input.pointerX, 0);
    EXPECT_EQ(input.pointerY, 0);
    // From a bound, the largest moves either way stop at the rectangle, never wrapping to the far side.
    const int32_t moves[][2] = {{INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}};
    const int32_t ends[][2] = {{1013, 0}, {0, 762}};
    for (int i = 0; i < 2; ++i) {
        Journal more;
        more.frames.resize(1);
        more.frames[0].mouse.dx = moves[i][0];
        more.frames[0].mouse.dy = moves[i][1];
        scriptLoad(more);
        while (platformPollEvent(&e)) {
        }
        input.update(platformMilliseconds());
        EXPECT_EQ(input.pointerX, ends[i][0]) << i;
        EXPECT_EQ(input.pointerY, ends[i][1]) << i;
    }
}

TEST(MouseInput, ButtonsFollowTheKeyStateMachine) {
    InputDevices input;
    JournalBuilder j;
    j.holdMouse(0).frames(2).liftMouse(0).frames(2);
    EXPECT_EQ(statesOf(input, j.journal(), MOUSE_LEFT), (std::vector<uint16_t>{P, H, R, U}));
}

TEST(InputDevicesBeforeCreate, UpdateDoesNothing) {
    InputDevices input;
    EXPECT_LT(input.update(platformMilliseconds()), 0);
    for (int code = 0; code < KEY_CODE_COUNT; ++code) EXPECT_EQ(input.keyState(KeyCode(code)), U);
}
