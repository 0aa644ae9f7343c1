// The car record shared by the player and every opponent, its map rectangle and its physics steps.
#pragma once

#include <cstdint>

#include "input/controls.h"
#include "race/tuning.h"

struct Taxi {
    float rollMax;   // upper limit of bodyRoll
    float rollMin;   // lower limit of bodyRoll
    float pitchMax;  // upper limit of bodyPitch
    float pitchMin;  // lower limit of bodyPitch
    float x;
    float y;  // height above the ground; exactly 0 means on the ground
    float z;
    float speedX;            // drives the x displacement; negative is forward
    float verticalSpeed;     // upward speed
    float speedZ;            // drives the z displacement; equals speedX after every step
    float heading;           // degrees in [0, 360]; 0 faces -z, 90 faces -x
    float drawHeading;       // copy of heading for the drawing
    float bodyRoll;          // degrees, sideways lean while steering
    float bodyPitch;         // degrees, tilt while accelerating or braking
    uint8_t pitchUpArmed;    // the pitch may still rise while accelerating
    uint8_t pitchDownArmed;  // the pitch may still fall while braking; 0 lights the brake lights
    uint8_t throttleActive;  // a throttle key is active; player only, never reset by setupTaxi
    uint8_t handbrake;       // the handbrake key is active; player only
    float tumbleAngle;       // degrees, applied by the drawing while airborne
    float cameraHeight;      // extra chase-camera eye height for this car
    float steer;             // front-wheel angle in degrees, positive steers left
    float frontWheelSpin;    // degrees, unbounded
    float rearWheelSpin;     // degrees, unbounded
    float speed;             // magnitude of (speedX, speedZ), as the speedometer shows it
    float maxSpeed;          // speed-limit parameter
    float radius;            // collision radius against checkpoints, mines and cars
    int32_t cameraMode;      // chase-camera mode 0..5
    float cameraDistance;    // chase-camera eye distance behind the car
    int32_t checkpoints;     // checkpoints reached in the current race
    int32_t keepsSteering;   // opponents only: never snap the steering to 0 when on course
};

// The signs of the last push between two cars, one for x and one for z; 0 at load, never reset.
struct PushSigns {
    float x;
    float z;
};

struct RaceWorld;

// Puts a car into its start-of-race state (throttleActive excepted) and zeroes the world's markerSpin.
void setupTaxi(RaceWorld& world, Taxi& target);
// Rolling friction on both speeds, 200 per s².
void applyFriction(Taxi& taxi, float dt);
// Gravity, the tumble of a car in the air, and the landing on the road; the last step of a car's move.
void fallAndLand(Taxi& taxi, float dt);
// Holds both speed components inside [forwardLimit, reverseLimit], each on its own.
void clampSpeeds(Taxi& taxi, float forwardLimit, float reverseLimit);
// The player's speed window: 0.5·maxSpeed in reverse, 1.5·maxSpeed forward.
void limitPlayerSpeed(Taxi& taxi);
// Sets each push sign from the sign of its difference; a zero difference keeps the old sign.
void updatePushSigns(RaceWorld& world, float dx, float dz);
// Moves `mover` away from `other` by the mover's own speed along each axis.
void pushAway(RaceWorld& world, Taxi& mover, const Taxi& other, float dt);
// One physics step of the player's car with this frame's controls.
void stepPlayerTaxi(Taxi& taxi, const Controls& controls, float dt);

// The step every car shares, with its differences taken from `tuning`.
bool isMoving(const Taxi& taxi);
// Leans a moving car and turns the wheels one frame to the left (right), stopping at the limit.
void steerLeft(Taxi& taxi, float dt, const CarTuning& tuning);
void steerRight(Taxi& taxi, float dt, const CarTuning& tuning);
// Turns the heading by steer · speed-dependent factor; forward adds, reverse subtracts.
void turnTaxi(Taxi& taxi, float dt);
// Moves the car by its speeds along its heading and its vertical speed.
void moveTaxi(Taxi& taxi, float dt);
// Rolls the wheels by min(speed, 700) · dt · factor; a car without throttle whose front wheel lands
// exactly on 0 stops.
void spinWheels(Taxi& taxi, float dt, float factor);
// Holds the car inside the map rectangle; each clamped side costs friction and may nudge the heading.
void stopAtMapEdges(Taxi& taxi, float dt, const CarTuning& tuning);
// The end of every car's step, once its speeds are set: turn, headings, motion, wheels, map edges, the
// speeds made equal, gravity and landing.
void finishCarStep(Taxi& taxi, float dt, const CarTuning& tuning);
// Wraps an angle once from below 0 and once from above 360.
float wrapDegrees(float angle);
// Distance in the x-z plane.
float groundDistance(float ax, float az, float bx, float bz);
