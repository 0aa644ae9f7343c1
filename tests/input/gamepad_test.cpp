// A mapped controller feeding the game's controls and pointer: what each control drives, the analog
// latch, an action held by both the keyboard and the pad, unplugging, and the right stick's pointer.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "input/controls.h"
#include "input/input_devices.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "support/journal_builder.h"

namespace {
constexpr uint16_t U = KEY_STATE_UP, R = KEY_STATE_RELEASED, P = KEY_STATE_PRESSED, H = KEY_STATE_HELD;

// Runs update() once per journal frame and calls `look` after each.
void run(InputDevices& input, const Journal& journal, const std::function<void()>& look) {
    scriptLoad(journal);
    input.create();
    input.setMouseRect(0, 0, 1014, 763);
    WindowEvent e;
    for (size_t i = 0; i < journal.frames.size(); ++i) {
        while (platformPollEvent(&e)) {
        }
        input.update(platformMilliseconds());
        look();
    }
}

std::vector<uint16_t> statesOf(InputDevices& input, const Journal& journal, InputCode code) {
    std::vector<uint16_t> out;
    run(input, journal, [&] { out.push_back(input.inputState(code)); });
    return out;
}

// The names of the controls that are on in `c`.
std::set<std::string> controlsOn(const Controls& c) {
    std::set<std::string> on;
    const std::pair<const char*, bool> fields[] = {
        {"steer left", c.steer == STEER_LEFT},
        {"steer right", c.steer == STEER_RIGHT},
        {"throttle", c.throttle},
        {"brake", c.brake},
        {"handbrake", c.handbrake},
        {"horn", c.horn},
        {"next camera", c.nextCamera},
        {"next car", c.nextCar},
        {"slow motion", c.slowMotion},
        {"pause", c.pause},
        {"confirm", c.confirm},
        {"back", c.back},
        {"click", c.click},
        {"mute", c.mute},
        {"volume down", c.volumeDown},
        {"volume up", c.volumeUp},
        {"window toggle", c.windowToggle},
    };
    for (const auto& [name, value] : fields)
        if (value) on.insert(name);
    return on;
}
}  // namespace

// Each control of the pad, held for two frames and let go: the controls it turns on at any frame, and
// its own input's states, frame by frame.
TEST(GamepadInput, EachControlDrivesItsActionsAndNoOthers) {
    struct Row {
        const char* control;
        std::function<void(JournalBuilder&)> press;
        std::set<std::string> controls;
    };
    auto button = [](GamepadButton b) { return [b](JournalBuilder& j) { j.holdPad(b); }; };
    auto axis = [](GamepadAxis a, int16_t v) { return [a, v](JournalBuilder& j) { j.padAxis(a, v); }; };
    const Row rows[] = {
        {"d-pad left", button(GAMEPAD_DPAD_LEFT), {"steer left"}},
        {"d-pad right", button(GAMEPAD_DPAD_RIGHT), {"steer right"}},
        {"left stick fully left", axis(GAMEPAD_LEFT_X, -32768), {"steer left"}},
        {"left stick fully right", axis(GAMEPAD_LEFT_X, 32767), {"steer right"}},
        {"right trigger", axis(GAMEPAD_TRIGGER_RIGHT, 32767), {"throttle"}},
        {"A", button(GAMEPAD_A), {"throttle", "click"}},
        {"left trigger", axis(GAMEPAD_TRIGGER_LEFT, 32767), {"brake"}},
        {"B", button(GAMEPAD_B), {"brake"}},
        {"X", button(GAMEPAD_X), {"handbrake"}},
        {"Y", button(GAMEPAD_Y), {"next camera"}},
        {"left shoulder", button(GAMEPAD_LEFT_SHOULDER), {"next car"}},
        {"right shoulder", button(GAMEPAD_RIGHT_SHOULDER), {"next car"}},
        {"left-stick click", button(GAMEPAD_LEFT_STICK), {"horn"}},
        {"Back", button(GAMEPAD_BACK), {"slow motion"}},
        {"Start", button(GAMEPAD_START), {"pause", "confirm", "back"}},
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
        std::set<std::string> seen;
        std::vector<std::vector<uint16_t>> padStates;
        run(input, j.journal(), [&] {
            const std::set<std::string> now = controlsOn(readControls(input));
            seen.insert(now.begin(), now.end());
            padStates.emplace_back(input.padStates, input.padStates + PAD_INPUT_COUNT);
        });
        EXPECT_EQ(seen, row.controls) << row.control;
        // Its own pad input, and no other, went through press, hold and release.
        int moved = 0;
        for (int i = 0; i < PAD_INPUT_COUNT; ++i) {
            std::vector<uint16_t> column;
            for (const auto& frame : padStates) column.push_back(frame[size_t(i)]);
            if (column == std::vector<uint16_t>{U, P, H, R, U})
                ++moved;
            else
                EXPECT_EQ(column, std::vector<uint16_t>(5, U)) << row.control << ", pad input " << i;
        }
        EXPECT_EQ(moved, 1) << row.control;
    }
}

TEST(GamepadInput, AnalogInputsLatchBetweenTheirTwoLevels) {
    // Levels of the right trigger, frame by frame, and what its input reads.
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
    const auto states = statesOf(input, j.journal(), padInputCode(PAD_TRIGGER_RIGHT));
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(states[i], steps[i].state) << "frame " << i << ", level " << steps[i].level;

    // The stick's left side latches the same way on the negative half.
    InputDevices stick;
    JournalBuilder k;
    k.gamepad(true);
    for (int16_t x : {-16384, -9000, -8000, -12000}) k.padAxis(GAMEPAD_LEFT_X, x).frames(1);
    EXPECT_EQ(statesOf(stick, k.journal(), padInputCode(PAD_STICK_LEFT)),
              (std::vector<uint16_t>{P, H, R, U}));
}

TEST(GamepadInput, ActionHeldByKeyboardAndPadStaysOnUntilBothLetGo) {
    InputDevices input;
    JournalBuilder j;
    j.gamepad(true).hold(SCAN_UP).frames(2).holdPad(GAMEPAD_A).frames(1).lift(SCAN_UP).frames(2);
    j.liftPad(GAMEPAD_A).frames(2);
    std::vector<bool> throttle;
    run(input, j.journal(), [&] { throttle.push_back(readControls(input).throttle); });
    EXPECT_EQ(throttle, (std::vector<bool>{true, true, true, true, true, true, false}));
}

TEST(GamepadInput, UnpluggedOrUnfocusedPadLetsGoAndPlugsBackIn) {
    const InputCode x = padInputCode(PadInput(PAD_BUTTON_FIRST + GAMEPAD_X));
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
    EXPECT_EQ(statesOf(input, j.journal(), x), (std::vector<uint16_t>{P, H, R, U, P, H}));

    // Away from the window the keyboard is lost too; on return every input starts up, then X is seen anew.
    InputDevices away;
    JournalBuilder k;
    k.gamepad(true).holdPad(GAMEPAD_X).frames(2).focus(false).frames(1).focus(true).frames(2);
    EXPECT_EQ(statesOf(away, k.journal(), x), (std::vector<uint16_t>{P, H, H, U, P}));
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
        Controls last{};
        run(input, journal, [&] { last = readControls(input); });
        // 513: the pointer stops at the rectangle's edge, 1013.
        EXPECT_EQ(last.pointerX, 500 + row.movedX)
            << row.x << "," << row.y << " every " << row.stepMs << " ms";
        EXPECT_EQ(last.pointerY, 400 + row.movedY)
            << row.x << "," << row.y << " every " << row.stepMs << " ms";
    }
}
