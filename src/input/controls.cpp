// Key states to the frame's controls record.
#include "input/controls.h"

Controls readControls(const InputDevices& input) {
    const auto down = [&input](KeyCode code) { return input.keyState(code) != KEY_STATE_UP; };
    const auto held = [&input](KeyCode code) { return input.keyState(code) == KEY_STATE_HELD; };
    const auto pressed = [&input](KeyCode code) { return input.keyState(code) == KEY_STATE_PRESSED; };
    Controls controls{};
    // Steering starts on the second frame of a press: a one-frame tap never moves the wheels.
    if (held(KEY_ARROW_LEFT) || held(KEY_A)) {
        controls.steer = STEER_LEFT;
    } else if (held(KEY_ARROW_RIGHT) || held(KEY_D)) {
        controls.steer = STEER_RIGHT;
    } else {
        controls.steer = STEER_NONE;
    }
    controls.throttle = down(KEY_ARROW_UP) || down(KEY_W);
    controls.brake = down(KEY_ARROW_DOWN) || down(KEY_S);
    controls.handbrake = down(KEY_SPACE);
    controls.horn = down(KEY_K);
    controls.nextCamera = pressed(KEY_C);
    controls.nextCar = pressed(KEY_V);
    controls.slowMotion = down(KEY_LEFT_CTRL);
    controls.pause = input.keyState(KEY_ESCAPE) == KEY_STATE_RELEASED;
    return controls;
}
