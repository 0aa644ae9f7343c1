// The controls of one frame, read once from the key states: the only place that maps keys to actions.
#pragma once

#include "input/input_devices.h"

enum SteerCommand : uint8_t {
    STEER_NONE,
    STEER_LEFT,   // A or arrow left held
    STEER_RIGHT,  // D or arrow right held (left wins when both are)
};

struct Controls {
    SteerCommand steer;
    bool throttle;    // W or arrow up down (or just released)
    bool brake;       // S or arrow down down; braking and reversing are one action
    bool handbrake;   // Space down
    bool horn;        // K down
    bool nextCamera;  // C pressed this frame: the followed car's next camera mode
    bool nextCar;     // V pressed this frame: follow the next car
    bool slowMotion;  // left Ctrl down
    bool pause;       // Escape released this frame
};

// The controls as the key states of this frame say: steering on a held key, driving keys, horn and slow
// motion while not up, C and V on their press, Escape on its release.
Controls readControls(const InputDevices& input);
