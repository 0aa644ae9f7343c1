// Every number of a car's driving, named: the player's and the opponents' tuning side by side.
#pragma once

#include <cstdint>

// The map rectangle that no car leaves.
constexpr float MAP_MIN_X = -2050.0f;
constexpr float MAP_MAX_X = 5860.0f;
constexpr float MAP_MIN_Z = -2780.0f;
constexpr float MAP_MAX_Z = 8020.0f;

constexpr float DEG_TO_RAD = 0.017453292f;

// Shared by every car.
constexpr float STEER_RATE = 300.0f;     // degrees per second the wheels turn while steering
constexpr float STEER_LIMIT = 60.0f;     // degrees either way
constexpr float FRICTION = 200.0f;       // rolling friction, per s² on both speeds
constexpr float TURN_FACTOR = 0.0025f;   // turn rate per unit of speed and degree of steer
constexpr float TURN_FACTOR_MAX = 2.0f;  // reached from speed 800 on
constexpr float GRAVITY = 98.0f;         // per s²
constexpr float TUMBLE_RATE = 150.0f;    // degrees per second, shown while airborne
constexpr float WHEEL_SPIN_SPEED_CAP = 700.0f;
constexpr float WHEEL_SPIN_THRESHOLD = 500.0f;  // per s: the wheels roll only above this speed per frame

// Start-of-race values of every car record.
constexpr float START_ROLL_LIMIT = 5.0f;   // bodyRoll within ±5
constexpr float START_PITCH_LIMIT = 5.0f;  // bodyPitch within ±5
constexpr float START_Z = 30.0f;
constexpr float START_MAX_SPEED = 750.0f;
constexpr float CAR_RADIUS = 30.0f;
constexpr int32_t START_CAMERA_MODE = 3;
constexpr float START_CAMERA_DISTANCE = 150.0f;

// What differs between the player's car and an opponent's, for the step they share.
struct CarTuning {
    float acceleration;          // per s² on both speeds while the throttle is on
    float rollRate;              // degrees per second the body leans while steering a moving car
    float wheelSpinFactor;       // wheel degrees per unit of speed and second
    int32_t edgeFrictionRounds;  // rounds of friction for each map edge the car is held at
    float edgeHeadingNudge;      // degrees the heading turns for each map edge the car is held at
    bool wrapsDrawHeading;       // the drawn heading is wrapped into [0, 360] like the heading
};

constexpr CarTuning PLAYER_TUNING = {300.0f, 100.0f, 3.0f, 2, 0.0f, true};
constexpr CarTuning OPPONENT_TUNING = {150.0f, 75.0f, 5.0f, 1, 1.0f, false};

// The player's own driving.
constexpr float PLAYER_FORWARD_LIMIT = 1.5f;   // times maxSpeed, forward
constexpr float PLAYER_REVERSE_LIMIT = 0.5f;   // times maxSpeed, in reverse
constexpr float ROLL_RETURN_RATE = 50.0f;      // degrees per second the body rights itself
constexpr float ROLL_REST_BAND = 2.0f;         // a lean within ±2 snaps to 0
constexpr float STEER_RETURN_RATE = 500.0f;    // degrees per second the wheels come back
constexpr float STEER_REST_BAND = 3.0f;        // a steer within ±3 snaps to 0
constexpr float PITCH_RATE = 50.0f;            // degrees per second toward the limit while armed
constexpr float PITCH_SETTLE_RATE = 10.0f;     // degrees per second back once the limit was reached
constexpr float PITCH_RETURN_RATE = 50.0f;     // degrees per second back without a throttle key
constexpr float PITCH_REST_BAND = 2.0f;        // a pitch within ±2 snaps to 0
constexpr float HANDBRAKE_RATE = 1000.0f;      // per s² on both speeds
constexpr float HANDBRAKE_STOP_BAND = 300.0f;  // per s: slower than this per frame stops at once

// The opponents' own driving.
// The reverse limit is maxSpeed · 10 / 17, multiplied then divided (the float result depends on it).
constexpr float OPPONENT_REVERSE_NUMERATOR = 10.0f;
constexpr float OPPONENT_REVERSE_DENOMINATOR = 17.0f;
constexpr float ON_COURSE_BAND = 1.0f;  // degrees: inside it the steering snaps to 0

// The six drivers' speed limits, by opponent entry.
constexpr int32_t OPPONENT_SLOTS = 6;
constexpr float OPPONENT_MAX_SPEEDS[OPPONENT_SLOTS] = {750.0f, 930.0f, 910.0f, 950.0f, 1000.0f, 850.0f};
