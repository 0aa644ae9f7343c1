// The frame's controls from the key states: which keys drive which control, and on which key state.
#include "input/controls.h"

#include <gtest/gtest.h>

#include "input/input_devices.h"

namespace {

// The four key states, in the same order as each case's on[] columns, so index s picks the state
// and its expected value together.
constexpr uint8_t STATES[4] = {KEY_STATE_UP, KEY_STATE_RELEASED, KEY_STATE_PRESSED, KEY_STATE_HELD};

// Starts from a fresh InputDevices, sets only the listed keys to their states and reads the
// frame's controls from it; every other key keeps its default state.
Controls controlsWith(std::initializer_list<std::pair<KeyCode, uint8_t>> keys) {
    InputDevices input;
    for (const auto& [key, state] : keys) input.keyStates[key] = state;
    return readControls(input);
}

// Each key is set alone, so a control with two keys (throttle from the up arrow and from W) is
// checked through each key separately.
TEST(Controls, EachSwitchFollowsItsKeysRule) {
    struct Case {
        KeyCode key;
        // Member pointer to the bool the key should switch, read back with .* below.
        bool Controls::*control;
        bool on[4];  // for UP, RELEASED, PRESSED, HELD
    };
    const Case cases[] = {
        {KEY_ARROW_UP, &Controls::throttle, {false, true, true, true}},
        {KEY_W, &Controls::throttle, {false, true, true, true}},
        {KEY_ARROW_DOWN, &Controls::brake, {false, true, true, true}},
        {KEY_S, &Controls::brake, {false, true, true, true}},
        {KEY_SPACE, &Controls::handbrake, {false, true, true, true}},
        {KEY_K, &Controls::horn, {false, true, true, true}},
        {KEY_LEFT_CTRL, &Controls::slowMotion, {false, true, true, true}},
        {KEY_C, &Controls::nextCamera, {false, false, true, false}},
        {KEY_V, &Controls::nextCar, {false, false, true, false}},
        {KEY_ESCAPE, &Controls::pause, {false, true, false, false}},
        {KEY_ENTER, &Controls::confirm, {false, true, false, false}},
        {KEY_ESCAPE, &Controls::back, {false, true, false, false}},
        {MOUSE_LEFT, &Controls::click, {false, true, true, true}},
        {KEY_M, &Controls::mute, {false, false, true, false}},
        {KEY_MINUS, &Controls::volumeDown, {false, false, true, false}},
        {KEY_KEYPAD_MINUS, &Controls::volumeDown, {false, false, true, false}},
        {KEY_EQUALS, &Controls::volumeUp, {false, false, true, false}},
        {KEY_KEYPAD_PLUS, &Controls::volumeUp, {false, false, true, false}},
    };
    // KEY_ESCAPE appears twice, once for pause and once for back, and both must follow the same
    // RELEASED-only rule.
    for (const Case& c : cases) {
        for (int s = 0; s < 4; ++s) {
            const Controls controls = controlsWith({{c.key, STATES[s]}});
            EXPECT_EQ(controls.*c.control, c.on[s]) << "key " << c.key << " state " << int(STATES[s]);
        }
    }
}

// With no keys set, steering must read STEER_NONE and every switch stay false, windowToggle
// included, although no case above drives it.
TEST(Controls, NoKeyDownMeansNoControl) {
    const Controls controls = controlsWith({});
    EXPECT_EQ(controls.steer, STEER_NONE);
    for (bool Controls::*control :
         {&Controls::throttle, &Controls::brake, &Controls::handbrake, &Controls::horn, &Controls::nextCamera,
          &Controls::nextCar, &Controls::slowMotion, &Controls::pause, &Controls::confirm, &Controls::back,
          &Controls::click, &Controls::mute, &Controls::volumeDown, &Controls::volumeUp,
          &Controls::windowToggle})
        EXPECT_FALSE(controls.*control);
}

// Steering needs HELD: PRESSED or RELEASED alone gives STEER_NONE. With both sides held, left
// wins; with A pressed and D held, only D counts, so the result is STEER_RIGHT.
TEST(Controls, SteeringWantsAHeldKeyAndLeftWinsOverRight) {
    struct Case {
        KeyCode left;
        uint8_t leftState;
        KeyCode right;
        uint8_t rightState;
        SteerCommand steer;
    };
    for (const Case& c : {
             Case{KEY_ARROW_LEFT, KEY_STATE_HELD, KEY_ARROW_RIGHT, KEY_STATE_UP, STEER_LEFT},
             Case{KEY_A, KEY_STATE_HELD, KEY_D, KEY_STATE_UP, STEER_LEFT},
             Case{KEY_ARROW_LEFT, KEY_STATE_PRESSED, KEY_ARROW_RIGHT, KEY_STATE_UP, STEER_NONE},
             Case{KEY_ARROW_LEFT, KEY_STATE_RELEASED, KEY_ARROW_RIGHT, KEY_STATE_UP, STEER_NONE},
             Case{KEY_ARROW_LEFT, KEY_STATE_UP, KEY_ARROW_RIGHT, KEY_STATE_HELD, STEER_RIGHT},
             Case{KEY_A, KEY_STATE_UP, KEY_D, KEY_STATE_HELD, STEER_RIGHT},
             Case{KEY_A, KEY_STATE_UP, KEY_D, KEY_STATE_PRESSED, STEER_NONE},
             Case{KEY_ARROW_LEFT, KEY_STATE_HELD, KEY_ARROW_RIGHT, KEY_STATE_HELD, STEER_LEFT},
             Case{KEY_A, KEY_STATE_PRESSED, KEY_D, KEY_STATE_HELD, STEER_RIGHT},
         }) {
        // Both keys go into one InputDevices, so their two states are read in the same frame.
        const Controls controls = controlsWith({{c.left, c.leftState}, {c.right, c.rightState}});
        EXPECT_EQ(controls.steer, c.steer) << "left " << c.left << " state " << int(c.leftState) << ", right "
                                           << c.right << " state " << int(c.rightState);
    }
}

}  // namespace
