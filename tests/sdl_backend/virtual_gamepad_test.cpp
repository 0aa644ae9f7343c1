// A mapped controller through the real SDL backend: SDL's virtual joystick, attached as a game
// controller, pressed and released while the game's own loop runs on the offscreen video driver.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "input/input_devices.h"
#include "shell/game_state.h"
#include "shell/startup.h"

namespace {
// Starts the game as gameMain does, in the generated asset folder's parent when there is one.
class RealBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // An offscreen window never has the keyboard focus, and SDL drops pad input while no window
        // of ours has it (the game asks for that); this run plays as if the window were in front.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        const char* assets = std::getenv("ZARVOLA_ASSETS");
        if (assets && access(assets, R_OK) == 0) {
            ASSERT_EQ(chdir((std::string(assets) + "/..").c_str()), 0);
        }
        ASSERT_TRUE(startUp(1024, 768));
    }

    // One pass of the loop: the waiting events, then one frame.
    void frame() {
        WindowEvent event;
        while (platformPollEvent(&event))
            if (event.type != WINDOW_EVENT_QUIT) windowProc(event);
        runFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
};

// A virtual pad with every button and axis of the common layout, attached as a game controller.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "test pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) joystick = SDL_JoystickOpen(index);
    }
    ~VirtualPad() { unplug(); }
    bool ok() const { return joystick != nullptr; }
    bool mapped() const { return index >= 0 && SDL_IsGameController(index); }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, a, value); }
    void unplug() {
        if (!joystick) return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(index);
    }

private:
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

constexpr uint16_t U = KEY_STATE_UP, R = KEY_STATE_RELEASED, P = KEY_STATE_PRESSED, H = KEY_STATE_HELD;
}  // namespace

TEST_F(RealBackend, VirtualPadPressAndReleaseDriveTheKeyStates) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    ASSERT_TRUE(pad.mapped()) << "SDL has no mapping for its own virtual game controller";
    frames(2);
    struct Row {
        const char* control;
        SDL_GameControllerButton button;  // SDL_CONTROLLER_BUTTON_INVALID: the axis instead
        SDL_GameControllerAxis axis;
        PadInput input;  // what the game reads it as
    };
    const Row rows[] = {
        {"X", SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_AXIS_INVALID, PadInput(GAMEPAD_X)},
        {"Y", SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_AXIS_INVALID, PadInput(GAMEPAD_Y)},
        {"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_AXIS_INVALID,
         PadInput(GAMEPAD_RIGHT_SHOULDER)},
        {"Back", SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_AXIS_INVALID, PadInput(GAMEPAD_BACK)},
        {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_AXIS_INVALID,
         PadInput(GAMEPAD_DPAD_LEFT)},
        {"B", SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_AXIS_INVALID, PadInput(GAMEPAD_B)},
        {"right trigger", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PAD_TRIGGER_RIGHT},
        {"left stick right", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, PAD_STICK_RIGHT},
    };
    for (const Row& row : rows) {
        std::vector<uint16_t> seen;
        for (int f = 0; f < 4; ++f) {
            const bool down = f < 2;
            if (row.button != SDL_CONTROLLER_BUTTON_INVALID)
                pad.button(row.button, down);
            else  // a trigger's raw axis rests at its low end, which the mapping reads as 0
                pad.axis(row.axis, down ? 32767 : row.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? -32768 : 0);
            frame();
            seen.push_back(inputDevices.inputState(padInputCode(row.input)));
        }
        EXPECT_EQ(seen, (std::vector<uint16_t>{P, H, R, U})) << row.control;
    }
    EXPECT_EQ(gameState, MENU);  // none of these acts in the menu

    // Unplugged while held, the input lets go as if released.
    pad.button(SDL_CONTROLLER_BUTTON_X, true);
    frames(2);
    const InputCode x = padInputCode(PadInput(GAMEPAD_X));
    EXPECT_EQ(inputDevices.inputState(x), H);
    pad.unplug();
    frame();
    EXPECT_EQ(inputDevices.inputState(x), R);
    frame();
    EXPECT_EQ(inputDevices.inputState(x), U);
}

TEST_F(RealBackend, StartBeginsARaceAndPausesIt) {
    frames(2);
    VirtualPad pad;  // plugged in after start-up: hot-plug
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    frames(2);
    EXPECT_EQ(gameState, MENU);
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    frames(3);
    EXPECT_EQ(gameState, MENU);  // the menu starts a race on the release, as it does for Enter
    pad.button(SDL_CONTROLLER_BUTTON_START, false);
    frame();
    EXPECT_EQ(gameState, NEW_RACE);
    frames(2);
    EXPECT_EQ(gameState, RACING);
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    frame();
    pad.button(SDL_CONTROLLER_BUTTON_START, false);
    frame();
    EXPECT_EQ(gameState, PAUSED);
}

TEST_F(RealBackend, PlainJoystickWithoutAMappingKeepsItsButtons) {
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 2;
    desc.nbuttons = 12;
    desc.name = "plain stick";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    if (SDL_IsGameController(index)) GTEST_SKIP() << "this SDL maps every virtual joystick";
    frames(2);
    SDL_JoystickSetVirtualButton(stick, 3, 1);
    frames(2);
    EXPECT_EQ(inputDevices.keyState(KeyCode(JOY_BUTTON_0 + 3)), H);
    EXPECT_EQ(inputDevices.inputState(padInputCode(PadInput(GAMEPAD_Y))), U);  // not read as a gamepad's Y
    SDL_JoystickSetVirtualButton(stick, 3, 0);
    frame();
    EXPECT_EQ(inputDevices.keyState(KeyCode(JOY_BUTTON_0 + 3)), R);
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
}
