// The controls of one frame: every action the player can ask for, read once through the binding table.
// Everything above input/ reads these, never a key.
#pragma once

#include <cstdint>

class InputDevices;

enum SteerCommand : uint8_t {
    STEER_NONE,
    STEER_LEFT,   // a steer_left input held
    STEER_RIGHT,  // a steer_right input held (left wins when both are)
};

// Each field says when it is on, by the state of any one of its action's inputs (input/bindings.h).
struct Controls {
    // The race.
    SteerCommand steer;
    bool throttle;    // accelerate down (or just released)
    bool brake;       // brake down; braking and reversing are one action
    bool handbrake;   // handbrake down
    bool horn;        // horn down
    bool nextCamera;  // next_camera pressed this frame: the followed car's next camera mode
    bool nextCar;     // next_car pressed this frame: follow the next car
    bool slowMotion;  // slow_motion down
    bool pause;       // pause released this frame
    // The screens.
    bool confirm;      // confirm released this frame: the menu's new race
    bool back;         // back released this frame: the pause and game-over screens' way out
    bool click;        // click down (or just released): presses the button under the pointer
    int32_t pointerX;  // the pointer, window pixels from the left
    int32_t pointerY;  // window pixels from the top
    // Everywhere but where a name is typed.
    bool mute;        // pressed this frame
    bool volumeDown;  // pressed this frame
    bool volumeUp;    // pressed this frame
    // Everywhere.
    bool windowToggle;  // pressed this frame: between full screen and the window
};

// The controls as this frame's input states say, through the input object's binding table.
Controls readControls(const InputDevices& input);
