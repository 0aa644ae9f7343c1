// A mapped controller feeding the game's keys and pointer: each control's keys, the analog latch,
// a key held by both the keyboard and the pad, unplugging, and the right stick's pointer.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "input/input_devices.h"
#include "platform/script.h"
#include "support/journal_builder.h"

namespace {
constexpr uint16_t U = KEY_STATE_UP, R = KEY_STATE_RELEASED, P = KEY_STATE_PRESSED, H = KEY_STATE_HELD;

// Runs update() once per journal frame and returns every key's state after each.
std::vector<std::vector<uint16_t>> allStates(InputDevices& input, const Journal& journal) {
    scriptLoad(journal);
    input.create();
    input.setMouseRect(0, 0, 1014, 763);
    std::vector<std::vector<uint16_t>> out;
    WindowEvent e;
    for (size_t i = 0; i < journal.frames.size(); ++i) {
        while (platformPollEvent(&e)) {
        }
        input.update();
        std::vector<uint16_t> states(KEY_CODE_COUNT);
        for (int code = 0; code < KEY_CODE_COUNT; ++code)
            states[size_t(code)] = input.keyState(KeyCode(code));
        out.push_back(states);
    }
    return out;
}

std::vector<uint16_t> column(const std::vector<std::vector<uint16_t>>& states, KeyCode code) {
    std::vector<uint16_t> out;
    for (const auto& frame : states) out.push_back(frame[code]);
    return out;
}
}  // namespace

TEST(GamepadInput, EachControlHoldsItsKeysAndNoOthers) {
    struct Row {
        const char* control;
        std::function<void(JournalBuilder&)> press;
        std::set<KeyCode> keys;
    };
    auto button = [](GamepadButton b) { return [b](JournalBuilder& j) { j.holdPad(b); }; };
    auto axis = [](GamepadAxis a, int16_t v) { return [a, v](JournalBuilder& j) { j.padAxis(a, v); }; };
    const Row rows[] = {
        {"d-pad left", button(GAMEPAD_DPAD_LEFT), {KEY_ARROW_LEFT}},
        {"d-pad right", button(GAMEPAD_DPAD_RIGHT), {KEY_ARROW_RIGHT}},
        {"left stick fully left", axis(GAMEPAD_LEFT_X, -32768), {KEY_ARROW_LEFT}},
        {"left stick fully right", axis(GAMEPAD_LEFT_X, 32767), {KEY_ARROW_RIGHT}},
        {"right trigger", axis(GAMEPAD_TRIGGER_RIGHT, 32767), {KEY_ARROW_UP}},
        {"A", button(GAMEPAD_A), {KEY_ARROW_UP, MOUSE_LEFT}},
        {"left trigger", axis(GAMEPAD_TRIGGER_LEFT, 32767), {KEY_ARROW_DOWN}},
        {"B", button(GAMEPAD_B), {KEY_ARROW_DOWN}},
        {"X", button(GAMEPAD_X), {KEY_SPACE}},
        {"Y", button(GAMEPAD_Y), {KEY_C}},
        {"left shoulder", button(GAMEPAD_LEFT_SHOULDER), {KEY_V}},
        {"right shoulder", button(GAMEPAD_RIGHT_SHOULDER), {KEY_V}},
        {"left-stick click", button(GAMEPAD_LEFT_STICK), {KEY_K}},
        {"Back", button(GAMEPAD_BACK), {KEY_LEFT_CTRL}},
        {"Start", button(GAMEPAD_START), {KEY_ENTER, KEY_ESCAPE}},
        {"Guide", button(GAMEPAD_GUIDE), {}},
        {"right-stick click", button(GAMEPAD_RIGHT_STICK), {}},
        {"d-pad up", button(GAMEPAD_DPAD_UP), {}},
        {"left stick down", axis(GAMEPAD_LEFT_Y, 32767), {}},
    };
    for (const Row& row : rows) {
        InputDevices input;
        JournalBuilder j;
        j.gamepad(true).frames(1);
        row.press(j);
        j.frames(2).gamepad(false).gamepad(true).frames(2);  // everything let go
        const auto states = allStates(input, j.journal());
        for (int code = 0; code < KEY_CODE_COUNT; ++code) {
            const std::vector<uint16_t> expected = row.keys.count(KeyCode(code))
                                                       ? std::vector<uint16_t>{U, P, H, R, U}
                                                       : std::vector<uint16_t>(5, U);
            EXPECT_EQ(column(states, KeyCode(code)), expected) << row.control << ", key " << code;
        }
    }
}

TEST(GamepadInput, AnalogInputsLatchBetweenTheirTwoLevels) {
    // Levels of the right trigger, frame by frame, and what the accelerator key reads.
    struct Step {
        int16_t level;
        uint16_t state;
    };
    const Step steps[] = {{0, U},     {16383, U}, {16384, P}, {12000, H}, {8192, H}, {8191, R},
                          {16000, U}, {9000, U},  {32767, P}, {0, R},     {0, U}};
    InputDevices input;
    JournalBuilder j;
    j.gamepad(true);
    for (const Step& s : steps) j.padAxis(GAMEPAD_TRIGGER_RIGHT, s.level).frames(1);
    const auto states = allStates(input, j.journal());
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(states[i][KEY_ARROW_UP], steps[i].state) << "frame " << i << ", level " << steps[i].level;

    // The stick's left side latches the same way on the negative half.
    InputDevices stick;
    JournalBuilder k;
    k.gamepad(true);
    for (int16_t x : {-16384, -9000, -8000, -12000}) k.padAxis(GAMEPAD_LEFT_X, x).frames(1);
    EXPECT_EQ(column(allStates(stick, k.journal()), KEY_ARROW_LEFT), (std::vector<uint16_t>{P, H, R, U}));
}

TEST(GamepadInput, KeyHeldByKeyboardAndPadStaysDownUntilBothLetGo) {
    InputDevices input;
    JournalBuilder j;
    j.gamepad(true).hold(SCAN_UP).frames(2).holdPad(GAMEPAD_A).frames(1).lift(SCAN_UP).frames(2);
    j.liftPad(GAMEPAD_A).frames(2);
    EXPECT_EQ(column(allStates(input, j.journal()), KEY_ARROW_UP),
              (std::vector<uint16_t>{P, H, H, H, H, R, U}));
}

TEST(GamepadInput, UnpluggedOrUnfocusedPadLetsGoAndPlugsBackIn) {
    InputDevices input;
    JournalBuilder j;
    j.gamepad(true)
        .holdPad(GAMEPAD_X)
        .frames(2)
        .gamepad(false)
        .frames(2)
        .gamepad(true)
        .holdPad(GAMEPAD_X)
        .frames(2);
    EXPECT_EQ(column(allStates(input, j.journal()), KEY_SPACE), (std::vector<uint16_t>{P, H, R, U, P, H}));

    // Away from the window the keyboard is lost too; on return every key starts up, then X is seen anew.
    InputDevices away;
    JournalBuilder k;
    k.gamepad(true).holdPad(GAMEPAD_X).frames(2).focus(false).frames(1).focus(true).frames(2);
    EXPECT_EQ(column(allStates(away, k.journal()), KEY_SPACE), (std::vector<uint16_t>{P, H, H, U, P}));
}

TEST(GamepadInput, RightStickMovesThePointerAtItsSpeedPastTheDeadZone) {
    struct Row {
        int16_t x, y;
        uint32_t stepMs;
        int32_t movedX, movedY;  // after ten frames from (500, 400)
    };
    // The first frame has no time before it; the nine after it move 700 px/s times their step,
    // a step longer than 100 ms counting as 100 ms.
    const Row rows[] = {
        {32767, 0, 20, 126, 0},  {-32768, 0, 20, -126, 0}, {0, 32767, 20, 0, 126},
        {5999, -5999, 20, 0, 0}, {32767, 0, 250, 513, 0},  {19384, 0, 20, 63, 0},
    };
    for (const Row& row : rows) {
        InputDevices input;
        JournalBuilder j(1000, row.stepMs);
        j.gamepad(true).padAxis(GAMEPAD_RIGHT_X, row.x).padAxis(GAMEPAD_RIGHT_Y, row.y).frames(10);
        Journal journal = j.journal();
        journal.pointerStartX = 500;
        journal.pointerStartY = 400;
        allStates(input, journal);
        // 513: the pointer stops at the rectangle's edge, 1013.
        EXPECT_EQ(input.pointerX, 500 + row.movedX)
            << row.x << "," << row.y << " every " << row.stepMs << " ms";
        EXPECT_EQ(input.pointerY, 400 + row.movedY)
            << row.x << "," << row.y << " every " << row.stepMs << " ms";
    }
}
