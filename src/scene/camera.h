// The camera, the race's chase view of the followed car, and the menu's orbit around the town.
#pragma once

#include <cstdint>

#include "input/controls.h"
#include "race/race_world.h"

constexpr int32_t CAMERA_MODES = 6;
constexpr uint32_t VIEW_TARGETS = 7;  // the player and the six opponents
constexpr float PITCH_LIMIT = 89.0f;

struct Vec3 {
    float x, y, z;
};

class Camera {
public:
    virtual ~Camera() = default;

    // Stores the eye and the target; the up vector is always (0, 1, 0), so it is not kept.
    void setup(Vec3 eyePoint, Vec3 targetPoint, Vec3 up);
    // Wraps yaw once, clamps pitch to ±89 and puts target one unit ahead of the eye.
    void update();
    // Multiplies the look-at transform onto the modelview matrix.
    void apply() const;

    Vec3 eye = {0.0f, 0.0f, 0.0f};
    Vec3 target = {0.0f, 0.0f, 0.0f};
    float yaw = 0.0f;    // degrees; 0 looks along -z, 90 along +x
    float pitch = 0.0f;  // degrees, positive looks up
};

// The camera of every 3D frame; set up once at start-up, never reset.
extern Camera camera;
// The followed car: 0 the player, 1..6 opponent entry 0..5. 0 at load and after every new race.
extern uint32_t viewTarget;
// The followed car's speed, for the speedometer and the HUD; written by every race frame.
extern float speedometerValue;
// The menu orbit's angle in degrees; 0 at load, never reset.
extern float showcaseAngle;

// Race view step: chase the followed car, take the camera and car controls, store the speedometer value.
void updateView(RaceWorld& world, const Controls& controls);
// Puts the eye cameraDistance behind the car and looks along its heading.
void placeChaseCamera(const Taxi& car);
// The next-camera control cycles the car's camera mode, the next-car control the followed car; writes the
// mode's height, distance and pitch.
void handleViewKeys(Taxi& car, const Controls& controls);
// Menu view step: circles the town's centre at radius 100, 20 degrees per second.
void orbitShowcaseCamera(float dt);
