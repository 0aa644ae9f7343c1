// The camera's update and look-at, the race chase modes, and the menu orbit.
#include "scene/camera.h"

#include <cmath>

#include "platform/gl_window.h"
#include "race/race_world.h"
#include "render/render.h"

Camera camera;
uint32_t viewTarget = 0;
float speedometerValue = 0.0f;
float showcaseAngle = 0.0f;

namespace {

struct CameraModeValues {
    float height;
    float distance;
    float pitch;
};

const CameraModeValues CAMERA_MODE_TABLE[CAMERA_MODES] = {
    {0.0f, 150.0f, 0.0f},   {400.0f, 150.0f, -60.0f}, {500.0f, 1.0f, -90.0f},
    {0.0f, 100.0f, -15.0f}, {-5.0f, 70.0f, -15.0f},   {-20.0f, 25.0f, 0.0f},
};

}  // namespace

void Camera::setup(Vec3 eyePoint, Vec3 targetPoint, Vec3) {
    eye = eyePoint;
    target = targetPoint;
}

void Camera::update() {
    if (yaw < 0.0f) yaw += 360.0f;
    if (yaw > 360.0f) yaw -= 360.0f;
    if (pitch < -PITCH_LIMIT) pitch = -PITCH_LIMIT;
    if (pitch > PITCH_LIMIT) pitch = PITCH_LIMIT;
    const float p = pitch * DEG_TO_RAD;
    const float y = yaw * DEG_TO_RAD;
    target.x = eye.x + std::sin(y) * std::cos(p);
    target.y = eye.y + std::sin(p);
    target.z = eye.z - std::cos(y) * std::cos(p);
}

void Camera::apply() const {
    renderLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, 0.0f, 1.0f, 0.0f);
}

static Taxi* followedCar(RaceWorld& world) {
    if (viewTarget == 0) return &world.playerTaxi;
    if (viewTarget < VIEW_TARGETS) return &world.opponentTable.entries[viewTarget - 1].taxi;
    return nullptr;
}

void updateView(RaceWorld& world, const Controls& controls) {
    Taxi* car = followedCar(world);
    if (!car) return;
    placeChaseCamera(*car);
    handleViewKeys(*car, controls);
    speedometerValue = car->speed;
}

void placeChaseCamera(const Taxi& car) {
    const float a = (90.0f - car.heading) * DEG_TO_RAD;
    camera.eye.x = std::cos(a) * car.cameraDistance + car.x;
    camera.eye.y = car.cameraHeight + car.y + 20.0f;
    camera.eye.z = std::sin(a) * car.cameraDistance + car.z;
    camera.yaw = 360.0f - car.heading;
}

void handleViewKeys(Taxi& car, const Controls& controls) {
    if (controls.nextCamera) {
        car.cameraMode += 1;
        if (car.cameraMode > CAMERA_MODES - 1) car.cameraMode = 0;
    }
    if (controls.nextCar) viewTarget += 1;
    if (viewTarget > VIEW_TARGETS - 1) viewTarget = 0;
    // Any mode outside the table looks like mode 0.
    const int32_t mode = car.cameraMode >= 0 && car.cameraMode < CAMERA_MODES ? car.cameraMode : 0;
    car.cameraHeight = CAMERA_MODE_TABLE[mode].height;
    car.cameraDistance = CAMERA_MODE_TABLE[mode].distance;
    camera.pitch = CAMERA_MODE_TABLE[mode].pitch;
}

void orbitShowcaseCamera(float dt) {
    showcaseAngle += dt * 20.0f;
    // Within one turn whatever the step: after days of uptime the first step is the whole uptime, and an
    // angle that large no longer moves by one frame's step. Below two turns this is the subtraction it
    // always was.
    if (showcaseAngle > 360.0f) showcaseAngle = std::fmod(showcaseAngle, 360.0f);
    camera.eye.y = 0.0f;
    camera.pitch = 0.0f;
    const float a = (90.0f - showcaseAngle) * DEG_TO_RAD;
    camera.eye.x = std::cos(a) * 100.0f;
    camera.eye.z = std::sin(a) * 100.0f;
    camera.yaw = 360.0f - showcaseAngle;
}
