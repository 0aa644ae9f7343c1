// Input states to the frame's controls record, through the binding table.
#include "input/controls.h"

#include "input/input_devices.h"

namespace {
bool triggered(uint16_t state, ActionTrigger trigger) {
    switch (trigger) {
        case TRIGGER_DOWN:
            return state != KEY_STATE_UP;
        case TRIGGER_HELD:
            return state == KEY_STATE_HELD;
        case TRIGGER_PRESS:
            return state == KEY_STATE_PRESSED;
        case TRIGGER_RELEASE:
            return state == KEY_STATE_RELEASED;
    }
    return false;
}
}  // namespace

Controls readControls(const InputDevices& input) {
    // An action is on when any one of its inputs is in the state its trigger asks for: each input keeps
    // its own state, so a tap on one key never completes a hold begun on another.
    const auto on = [&input](Action action) {
        const ActionInputs& inputs = input.bindings.actions[action];
        for (int i = 0; i < inputs.count; ++i)
            if (triggered(input.inputState(inputs.codes[i]), ACTION_INFO[action].trigger)) return true;
        return false;
    };
    Controls controls{};
    // Steering starts on the second frame of a press: a one-frame tap never moves the wheels.
    if (on(ACT_STEER_LEFT))
        controls.steer = STEER_LEFT;
    else if (on(ACT_STEER_RIGHT))
        controls.steer = STEER_RIGHT;
    else
        controls.steer = STEER_NONE;
    controls.throttle = on(ACT_ACCELERATE);
    controls.brake = on(ACT_BRAKE);
    controls.handbrake = on(ACT_HANDBRAKE);
    controls.horn = on(ACT_HORN);
    controls.nextCamera = on(ACT_NEXT_CAMERA);
    controls.nextCar = on(ACT_NEXT_CAR);
    controls.slowMotion = on(ACT_SLOW_MOTION);
    controls.pause = on(ACT_PAUSE);
    controls.confirm = on(ACT_CONFIRM);
    controls.back = on(ACT_BACK);
    controls.click = on(ACT_CLICK);
    input.mousePosition(&controls.pointerX, &controls.pointerY);
    controls.mute = on(ACT_MUTE);
    controls.volumeDown = on(ACT_VOLUME_DOWN);
    controls.volumeUp = on(ACT_VOLUME_UP);
    controls.windowToggle = on(ACT_WINDOW_TOGGLE);
    return controls;
}
