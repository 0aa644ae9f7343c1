// The camera: yaw wrap and pitch clamp, the chase placement, the mode table and the C and V keys.
#include "scene/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "input/controls.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "race/opponents.h"
#include "race/race_world.h"
#include "race/taxi.h"

namespace {

// Yaw is wrapped by a single 360 step, and only outside 0..360: 360 stays, 725 becomes 365 and
// -400 becomes -40. Pitch is clamped to ±89.
TEST(CameraUpdate, WrapsYawOnceAndClampsPitch) {
    struct Case {
        float yaw, pitch;
        float wrappedYaw, clampedPitch;
    };
    for (const Case& c : {Case{360.0f, 0.0f, 360.0f, 0.0f}, Case{-10.0f, 0.0f, 350.0f, 0.0f},
                          Case{370.0f, 0.0f, 10.0f, 0.0f}, Case{725.0f, 0.0f, 365.0f, 0.0f},
                          Case{-400.0f, 0.0f, -40.0f, 0.0f}, Case{0.0f, -90.0f, 0.0f, -89.0f},
                          Case{0.0f, 95.0f, 0.0f, 89.0f}, Case{0.0f, -89.0f, 0.0f, -89.0f}}) {
        Camera cam;
        cam.yaw = c.yaw;
        cam.pitch = c.pitch;
        cam.update();
        EXPECT_EQ(cam.yaw, c.wrappedYaw) << "yaw " << c.yaw;
        EXPECT_EQ(cam.pitch, c.clampedPitch) << "pitch " << c.pitch;
    }
}

// The target offset is (sin yaw·cos pitch, sin pitch, -cos yaw·cos pitch) from the eye (3, 4, 5).
// At pitch 89 this gives 0.99985 up and -0.017452 along z.
TEST(CameraUpdate, TargetIsOneUnitAlongYawAndPitch) {
    struct Case {
        float yaw, pitch;
        Vec3 offset;
    };
    for (const Case& c : {Case{0.0f, 0.0f, {0.0f, 0.0f, -1.0f}}, Case{90.0f, 0.0f, {1.0f, 0.0f, 0.0f}},
                          Case{180.0f, 0.0f, {0.0f, 0.0f, 1.0f}}, Case{270.0f, 0.0f, {-1.0f, 0.0f, 0.0f}},
                          Case{0.0f, 89.0f, {0.0f, 0.99985f, -0.017452f}}}) {
        Camera cam;
        cam.setup({3.0f, 4.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        cam.yaw = c.yaw;
        cam.pitch = c.pitch;
        cam.update();
        EXPECT_NEAR(cam.target.x - 3.0f, c.offset.x, 1e-4f) << "yaw " << c.yaw << " pitch " << c.pitch;
        EXPECT_NEAR(cam.target.y - 4.0f, c.offset.y, 1e-4f) << "yaw " << c.yaw << " pitch " << c.pitch;
        EXPECT_NEAR(cam.target.z - 5.0f, c.offset.z, 1e-4f) << "yaw " << c.yaw << " pitch " << c.pitch;
    }
}

// viewTarget 0 follows the player. viewFrame() runs camera.update() after updateView() so that new
// yaw and pitch values reach the target.
class ChaseView : public ::testing::Test {
protected:
    RaceWorld world;
    void SetUp() override {
        setupTaxi(world, world.playerTaxi);
        setupOpponents(world);
        viewTarget = 0;
        releaseAll();
    }
    void releaseAll() {
        for (uint8_t& state : inputDevices.keyStates) state = KEY_STATE_UP;
    }
    // One race frame's view step with `key` in `state` and every other key up.
    void viewFrame(KeyCode key = 0, uint8_t state = KEY_STATE_UP) {
        releaseAll();
        if (key) inputDevices.keyStates[key] = state;
        updateView(world, readControls(inputDevices));
        camera.update();
    }
};

// Modes outside 0..5, such as 9 and -1, get mode 0's values.
TEST_F(ChaseView, ModeTableSetsHeightDistanceAndPitch) {
    struct Case {
        int32_t mode;
        float height, distance, pitch;
    };
    for (const Case& c :
         {Case{0, 0.0f, 150.0f, 0.0f}, Case{1, 400.0f, 150.0f, -60.0f}, Case{2, 500.0f, 1.0f, -89.0f},
          Case{3, 0.0f, 100.0f, -15.0f}, Case{4, -5.0f, 70.0f, -15.0f}, Case{5, -20.0f, 25.0f, 0.0f},
          Case{9, 0.0f, 150.0f, 0.0f}, Case{-1, 0.0f, 150.0f, 0.0f}}) {
        world.playerTaxi.cameraMode = c.mode;
        viewFrame();
        EXPECT_EQ(world.playerTaxi.cameraHeight, c.height) << "mode " << c.mode;
        EXPECT_EQ(world.playerTaxi.cameraDistance, c.distance) << "mode " << c.mode;
        // Mode 2's -90 is clamped by update, never reaching straight down.
        EXPECT_EQ(camera.pitch, c.pitch) << "mode " << c.mode;
    }
}

// The car's z of 30 plus the distance 150 gives eye z 180; eye y is the car's 0 plus height 0 plus
// 20. Yaw 360 stays unwrapped, so the target lies one unit toward -z.
TEST_F(ChaseView, ModeZeroBehindACarAtTheStartLooksAlongMinusZ) {
    world.playerTaxi.cameraMode = 0;
    viewFrame();  // writes the mode's distance 150 and height 0
    viewFrame();
    EXPECT_NEAR(camera.eye.x, 0.0f, 1e-4f);
    EXPECT_EQ(camera.eye.y, 20.0f);
    EXPECT_EQ(camera.eye.z, 180.0f);
    EXPECT_EQ(camera.yaw, 360.0f);
    EXPECT_NEAR(camera.target.z, 179.0f, 1e-4f);
}

// Yaw works out as 360 - heading, 270 here. The eye stands 100 along +x from x = 100, at y = 8 +
// 20 = 28.
TEST_F(ChaseView, TheEyeStandsBehindTheCarFacingItsHeading) {
    world.playerTaxi.heading = 90.0f;  // faces -x
    world.playerTaxi.x = 100.0f;
    world.playerTaxi.y = 8.0f;
    viewFrame();  // mode 3: distance 100, height 0
    viewFrame();
    EXPECT_NEAR(camera.eye.x, 200.0f, 1e-3f);
    EXPECT_EQ(camera.eye.y, 28.0f);
    EXPECT_NEAR(camera.eye.z, 30.0f, 1e-3f);
    EXPECT_EQ(camera.yaw, 270.0f);
    EXPECT_LT(camera.target.x, camera.eye.x);
}

// C advances the mode 3→4→5→0→1→2→3 only on PRESSED; HELD and RELEASED frames leave it alone.
TEST_F(ChaseView, CCyclesTheFollowedCarsModeOnPressOnly) {
    const int32_t expected[] = {4, 5, 0, 1, 2, 3};
    for (int32_t mode : expected) {
        viewFrame(KEY_C, KEY_STATE_PRESSED);
        EXPECT_EQ(world.playerTaxi.cameraMode, mode);
        viewFrame(KEY_C, KEY_STATE_HELD);
        viewFrame(KEY_C, KEY_STATE_RELEASED);
        EXPECT_EQ(world.playerTaxi.cameraMode, mode);
    }
}

// In mode 4 the next frame's eye is at y 20 - 5 = 15 and z 30 + 70 = 100.
TEST_F(ChaseView, APressOfCChangesThePitchAtOnceButMovesTheEyeOnlyNextFrame) {
    viewFrame();
    viewFrame();
    const Vec3 eyeBefore = camera.eye;
    viewFrame(KEY_C, KEY_STATE_PRESSED);  // mode 3 -> 4
    EXPECT_EQ(camera.pitch, -15.0f);
    EXPECT_EQ(camera.eye.y, eyeBefore.y);
    EXPECT_EQ(camera.eye.z, eyeBefore.z);
    viewFrame();
    EXPECT_EQ(camera.eye.y, 20.0f - 5.0f);
    EXPECT_EQ(camera.eye.z, 30.0f + 70.0f);
}

// V advances viewTarget at once, but the speedometer and eye switch cars only on the next frame.
// viewTarget 2 shows entries[1]'s 777, so target n is opponent entry n - 1. The seven targets wrap
// from 6 back to 0.
TEST_F(ChaseView, VStepsThroughTheSevenCarsFromTheNextFrame) {
    world.opponentTable.entries[1].taxi.speed = 777.0f;
    world.opponentTable.entries[1].taxi.cameraMode = 5;
    viewFrame(KEY_V, KEY_STATE_PRESSED);
    EXPECT_EQ(viewTarget, 1u);
    EXPECT_EQ(speedometerValue, 0.0f);  // still the player's frame
    viewFrame(KEY_V, KEY_STATE_PRESSED);
    EXPECT_EQ(viewTarget, 2u);
    viewFrame();
    EXPECT_EQ(speedometerValue, 777.0f);
    // Opponent entry 1 stands at x 120; its first followed frame still has the set-up distance 150.
    EXPECT_NEAR(camera.eye.x, 120.0f, 1e-3f);
    EXPECT_EQ(camera.eye.z, 30.0f + 150.0f);
    EXPECT_EQ(camera.pitch, 0.0f);  // opponent 1's own mode 5
    for (uint32_t expected : {3u, 4u, 5u, 6u, 0u}) {
        viewFrame(KEY_V, KEY_STATE_PRESSED);
        EXPECT_EQ(viewTarget, expected);
    }
}

// 20 degrees per second × 0.5 s = 10 degrees, so 355 wraps to 5. The eye sits on a circle of
// radius 100 at angle 90 - 5, with height and pitch reset to 0 and yaw 360 - 5 = 355.
TEST(ShowcaseOrbit, CirclesTheOriginTwentyDegreesPerSecond) {
    showcaseAngle = 355.0f;
    camera.eye.y = 50.0f;
    camera.pitch = -30.0f;
    orbitShowcaseCamera(0.5f);
    EXPECT_EQ(showcaseAngle, 5.0f);
    EXPECT_EQ(camera.eye.y, 0.0f);
    EXPECT_EQ(camera.pitch, 0.0f);
    EXPECT_EQ(camera.yaw, 355.0f);
    EXPECT_NEAR(camera.eye.x, 100.0f * std::cos((90.0f - 5.0f) * DEG_TO_RAD), 1e-3f);
    EXPECT_NEAR(camera.eye.z, 100.0f * std::sin((90.0f - 5.0f) * DEG_TO_RAD), 1e-3f);
    camera.update();
    // Looking from the circle toward the origin.
    const float towardX = -camera.eye.x, towardZ = -camera.eye.z;
    const float lookX = camera.target.x - camera.eye.x, lookZ = camera.target.z - camera.eye.z;
    // A zero cross product means the view direction is parallel to the direction toward the
    // origin; a positive dot product means it points toward the origin rather than away from it.
    EXPECT_NEAR(towardX * lookZ - towardZ * lookX, 0.0f, 1e-3f);
    EXPECT_GT(towardX * lookX + towardZ * lookZ, 0.0f);
}

}  // namespace
