// The player's driving physics: throttle, limits, steering, turn rate, handbrake, air and map edge.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "input/controls.h"
#include "input/input_devices.h"
#include "race/race_world.h"
#include "race/taxi.h"

namespace {

// A power of two, so that every per-frame rate is exact in float and frame counts give exact times.
constexpr float DT = 1.0f / 64.0f;

// Each case gets a fresh RaceWorld and Taxi, and steps() reads the controls from the shared global
// inputDevices every frame. A key set by hold() therefore stays down for every later frame until
// releaseAll() clears it.
class PlayerTaxi : public ::testing::Test {
protected:
    RaceWorld world;
    void SetUp() override {
        // The key states are the devices' own global: no key is down when a case starts.
        releaseAll();
        setupTaxi(world, taxi);
        // Far from the -z edge, so long straight runs stay on the map.
        taxi.z = 7000.0f;
    }
    void hold(std::initializer_list<KeyCode> keys) {
        for (KeyCode key : keys) inputDevices.keyStates[key] = KEY_STATE_HELD;
    }
    void releaseAll() {
        for (uint8_t& state : inputDevices.keyStates) state = KEY_STATE_UP;
    }
    // Controls are read again each frame, so a key's state is sampled per step; the same state set
    // once applies to all n frames.
    void steps(int n) {
        for (int i = 0; i < n; ++i) stepPlayerTaxi(taxi, readControls(inputDevices), DT);
    }
    Taxi taxi{};
};

// Throttle adds 300·DT = 4.6875 per frame, and 1125 / 4.6875 = 240. After 239 frames speedX is
// -1120.3125, and the 240th frame lands exactly on -1125.
TEST_F(PlayerTaxi, UpFromRestReachesTheForwardLimitAfterThreeAndThreeQuarterSeconds) {
    hold({KEY_ARROW_UP});
    steps(239);
    EXPECT_GT(taxi.speedX, -1125.0f);
    steps(1);  // 240 frames = 3.75 s
    EXPECT_EQ(taxi.speedX, -1125.0f);
    steps(30);
    EXPECT_EQ(taxi.speedX, -1125.0f);
    EXPECT_EQ(taxi.speedZ, -1125.0f);
    // The speed is taken after the throttle and before the limit: one frame's push above 1125 per axis.
    EXPECT_NEAR(taxi.speed, std::sqrt(2.0f) * (1125.0f + 300.0f * DT), 0.01f);
    EXPECT_NEAR(taxi.x, 0.0f, 0.01f);  // heading 0 drives along -z only
    EXPECT_LT(taxi.z, 7000.0f);
}

// Reverse uses the same 4.6875 per frame, so 375 / 4.6875 = 80 frames reach the limit exactly; the
// next 20 frames show that holding the key does not pass it.
TEST_F(PlayerTaxi, DownFromRestReachesTheReverseLimit) {
    hold({KEY_ARROW_DOWN});
    steps(80);  // 1.25 s: exactly 375
    EXPECT_EQ(taxi.speedX, 375.0f);
    steps(20);
    EXPECT_EQ(taxi.speedX, 375.0f);
}

// Ten frames of W give -46.875. Ten frames of S bring it back to exactly zero, so S adds 300·DT a
// frame and no friction acts while either key is held.
TEST_F(PlayerTaxi, WasdDrivesLikeTheArrows) {
    hold({KEY_W});
    steps(10);
    EXPECT_EQ(taxi.speedX, -10 * 300.0f * DT);
    releaseAll();
    hold({KEY_S});
    steps(10);
    EXPECT_EQ(taxi.speedX, 0.0f);
}

// With no key held, friction takes 200·DT = 3.125 a frame, and 1125 / 3.125 = 360 frames. That
// leaves -3.125 after 359 frames.
TEST_F(PlayerTaxi, ReleasingAtFullSpeedRollsToRestAtTwoHundredPerSecondSquared) {
    taxi.speedX = taxi.speedZ = -1125.0f;
    steps(359);
    EXPECT_EQ(taxi.speedX, -200.0f * DT);
    steps(1);  // 360 frames = 5.625 s
    EXPECT_EQ(taxi.speedX, 0.0f);
    EXPECT_EQ(taxi.speedZ, 0.0f);
}

// The frame in which the key is PRESSED adds nothing; only HELD frames add 300·DT = 4.6875 to
// steer.
TEST_F(PlayerTaxi, SteeringStartsOnTheSecondFrameOfAPress) {
    inputDevices.keyStates[KEY_ARROW_LEFT] = KEY_STATE_PRESSED;
    steps(1);
    EXPECT_EQ(taxi.steer, 0.0f);
    inputDevices.keyStates[KEY_ARROW_LEFT] = KEY_STATE_HELD;
    steps(1);
    EXPECT_EQ(taxi.steer, 300.0f * DT);
    steps(1);
    EXPECT_EQ(taxi.steer, 2 * 300.0f * DT);
}

// The limit is enforced only on the frame after it is passed. Starting at 59, one frame gives
// 63.6875, and the next snaps to 60. D mirrors this to -60.
TEST_F(PlayerTaxi, SteeringPassesTheLimitForOneFrameThenSnapsToIt) {
    taxi.steer = 59.0f;
    hold({KEY_ARROW_LEFT});
    steps(1);
    EXPECT_EQ(taxi.steer, 59.0f + 300.0f * DT);
    steps(1);
    EXPECT_EQ(taxi.steer, 60.0f);
    releaseAll();
    taxi.steer = -59.0f;
    hold({KEY_D});
    steps(1);
    EXPECT_EQ(taxi.steer, -59.0f - 300.0f * DT);
    steps(1);
    EXPECT_EQ(taxi.steer, -60.0f);
}

// Steer reaches 60 within 13 frames, but with zero speed the heading and roll stay put. After
// release the wheels stay at 60, because the return toward centre needs motion.
TEST_F(PlayerTaxi, ACarAtRestTurnsItsWheelsButNotItsHeadingAndKeepsThem) {
    hold({KEY_ARROW_LEFT});
    steps(30);
    EXPECT_EQ(taxi.steer, 60.0f);
    EXPECT_EQ(taxi.heading, 0.0f);
    EXPECT_EQ(taxi.bodyRoll, 0.0f);  // no lean without motion
    releaseAll();
    steps(10);
    EXPECT_EQ(taxi.steer, 60.0f);
}

// Steer returns 500·DT = 7.8125 a frame while moving. Only values within 3 of zero snap to 0, so
// 3.5 overshoots to -4.3125 rather than stopping at zero.
TEST_F(PlayerTaxi, SteeringReturnsWithADeadBandOnlyWhileMoving) {
    struct Case {
        float steer;
        float expected;
    };
    const float back = 500.0f * DT;
    for (const Case& c : {Case{30.0f, 30.0f - back}, Case{-30.0f, -30.0f + back}, Case{3.0f, 0.0f},
                          Case{-3.0f, 0.0f}, Case{3.5f, 3.5f - back}}) {
        // The fixture's taxi carries over between loop cases, so each case resets it.
        setupTaxi(world, taxi);
        taxi.speedX = taxi.speedZ = -1.0f;
        taxi.steer = c.steer;
        // Friction stops the car in this step, but the return runs before it.
        steps(1);
        EXPECT_FLOAT_EQ(taxi.steer, c.expected) << "from steer " << c.steer;
    }
}

// The expected rates fit 120·min(speed, 800) / 800 degrees per second at full steer: 400 gives 60
// and 799 gives 119.85. Forward (negative speeds) turns positive, reverse turns negative, and
// mixed signs do not turn. A heading of 100 keeps every result away from the wrap.
TEST_F(PlayerTaxi, TurnRateGrowsWithSpeedUpToEightHundred) {
    struct Case {
        float speed;
        float speedSign;  // -1 forward, +1 reverse, 0 mixed signs
        float degreesPerSecond;
    };
    for (const Case& c :
         {Case{400.0f, -1.0f, 60.0f}, Case{799.0f, -1.0f, 119.85f}, Case{800.0f, -1.0f, 120.0f},
          Case{1500.0f, -1.0f, 120.0f}, Case{400.0f, 1.0f, -60.0f}, Case{400.0f, 0.0f, 0.0f}}) {
        setupTaxi(world, taxi);
        taxi.heading = 100.0f;
        taxi.steer = 60.0f;
        taxi.speed = c.speed;
        // Speed sign 0 is encoded as speedX 1 and speedZ -1, axes of opposite sign.
        taxi.speedX = c.speedSign == 0.0f ? 1.0f : c.speedSign;
        taxi.speedZ = c.speedSign == 0.0f ? -1.0f : c.speedSign;
        turnTaxi(taxi, DT);
        EXPECT_NEAR(taxi.heading - 100.0f, c.degreesPerSecond * DT, 1e-4f) << "speed " << c.speed;
    }
}

// 8 frames × 120 / 64 = 15 degrees, so 350 wraps to 5, and drawHeading follows.
TEST_F(PlayerTaxi, FullSteerAtSpeedTurnsTheHeadingLeftAndWrapsIt) {
    taxi.heading = 350.0f;
    taxi.steer = 60.0f;
    taxi.speedX = taxi.speedZ = -1000.0f;
    hold({KEY_ARROW_UP, KEY_ARROW_LEFT});
    steps(8);  // 8 frames at 120 degrees per second: 15 degrees
    EXPECT_NEAR(taxi.heading, 5.0f, 1e-3f);
    EXPECT_NEAR(taxi.drawHeading, 5.0f, 1e-3f);
}

// The band and direction come from speedZ. At or within 4.6875 both axes become 0; otherwise
// 15.625 is added against speedZ's sign to speedX, and speedZ is set to the result. For example,
// {-4.6875, -4.6876} gives -4.6875 + 15.625 = 10.9375, and {100, 2} gives 0.
TEST_F(PlayerTaxi, HandbrakeDeadBand) {
    // Airborne, so only the handbrake changes the speeds: band 300·dt = 4.6875, brake 1000·dt = 15.625.
    struct Case {
        float speedX, speedZ;
        float expected;
    };
    for (const Case& c :
         {Case{-100.0f, -100.0f, -84.375f}, Case{-4.6875f, -4.6875f, 0.0f},
          Case{-4.6875f, -4.6876f, 10.9375f}, Case{4.6875f, 4.6875f, 0.0f}, Case{20.0f, 20.0f, 4.375f},
          Case{100.0f, -100.0f, 115.625f}, Case{100.0f, 2.0f, 0.0f}}) {
        setupTaxi(world, taxi);
        taxi.y = 100.0f;
        taxi.speedX = c.speedX;
        taxi.speedZ = c.speedZ;
        hold({KEY_SPACE});
        steps(1);
        EXPECT_EQ(taxi.handbrake, 1);
        EXPECT_FLOAT_EQ(taxi.speedX, c.expected) << "from " << c.speedX << ", " << c.speedZ;
        EXPECT_EQ(taxi.speedZ, taxi.speedX);
    }
    // The handbrake flag follows the key each frame, so one frame without Space clears it.
    releaseAll();
    steps(1);
    EXPECT_EQ(taxi.handbrake, 0);
}

// On the ground, friction 200 adds to the handbrake's 1000, so the car loses 18.75 in one frame:
// -1000 becomes -981.25.
TEST_F(PlayerTaxi, HandbrakeWithFrictionTakesTwelveHundredPerSecondSquared) {
    taxi.speedX = taxi.speedZ = -1000.0f;
    hold({KEY_SPACE});
    steps(1);
    EXPECT_EQ(taxi.speedX, -1000.0f + 1200.0f * DT);
}

// Off the ground, steer is zeroed rather than returned. y advances by the vertical speed from
// before gravity (1.5625), while gravity removes 98·DT = 1.53125 from the vertical speed.
TEST_F(PlayerTaxi, InTheAirSteeringAndThrottleDoNothing) {
    taxi.y = 50.0f;
    taxi.verticalSpeed = 100.0f;
    taxi.steer = 40.0f;
    taxi.speedX = taxi.speedZ = 200.0f;
    hold({KEY_ARROW_UP, KEY_ARROW_LEFT});
    steps(1);
    EXPECT_EQ(taxi.steer, 0.0f);
    EXPECT_EQ(taxi.speedX, 200.0f);  // no throttle and no friction
    EXPECT_EQ(taxi.verticalSpeed, 100.0f - 98.0f * DT);
    EXPECT_EQ(taxi.y, 50.0f + 100.0f * DT);
}

// The first step still sees y = 0, so the reverse limit clamps 700 to 375 before the car leaves
// the ground. The frames < 1000 guard ends the loop if the car never lands.
TEST_F(PlayerTaxi, AThrownCarFliesBackwardAndLandsAfterAboutFourSeconds) {
    // What a mine leaves: upward 200 and a reverse speed above the limit, while still on the ground.
    taxi.z = 0.0f;
    taxi.verticalSpeed = 200.0f;
    taxi.speedX = 700.0f;
    int frames = 0;
    steps(1);
    EXPECT_EQ(taxi.speedX, 375.0f);
    EXPECT_GT(taxi.y, 0.0f);
    ++frames;
    while (taxi.y > 0.0f && frames < 1000) {
        steps(1);
        ++frames;
    }
    // Flight time is about 2·200 / 98 ≈ 4.08 s; on landing, the vertical speed is zeroed.
    EXPECT_NEAR(frames * DT, 4.1f, 0.05f);
    EXPECT_EQ(taxi.verticalSpeed, 0.0f);
    EXPECT_EQ(taxi.speedX, 375.0f);  // no friction in the air
}

// Throttle tilts the body 50·DT = 0.78125 a frame. After 6 frames the pitch is 4.6875, still
// armed. The 7th frame would pass 5, so the pitch clamps to 5 and disarms. With the throttle still
// held, the pitch then settles 10·DT = 0.15625 a frame.
TEST_F(PlayerTaxi, PitchTiltsToTheLimitThenSettlesAndBrakeLightsFollow) {
    hold({KEY_ARROW_UP});
    steps(6);  // 50·dt per frame: 4.6875
    EXPECT_EQ(taxi.pitchUpArmed, 1);
    steps(1);
    EXPECT_EQ(taxi.bodyPitch, 5.0f);
    EXPECT_EQ(taxi.pitchUpArmed, 0);
    steps(1);
    EXPECT_EQ(taxi.bodyPitch, 5.0f - 10.0f * DT);
    releaseAll();
    hold({KEY_ARROW_DOWN});
    steps(12);
    EXPECT_EQ(taxi.pitchDownArmed, 1);
    steps(1);  // 4.84375 - 13 · 0.78125 passes -5
    EXPECT_EQ(taxi.bodyPitch, -5.0f);
    EXPECT_EQ(taxi.pitchDownArmed, 0);  // the drawing lights the brake lights
    steps(7);
    EXPECT_EQ(taxi.bodyPitch, -5.0f + 7 * 10.0f * DT);
    EXPECT_EQ(taxi.pitchDownArmed, 0);
    releaseAll();
    steps(1);
    EXPECT_EQ(taxi.pitchDownArmed, 1);
}

// alongX picks which coordinate must end exactly on edge.
struct EdgeCase {
    const char* name;
    float x, z, heading;
    bool alongX;
    float edge;
};

// gtest prints a parameter through PrintTo, so failures show the side's name instead of raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class MapEdge : public PlayerTaxi, public ::testing::WithParamInterface<EdgeCase> {};

// 400 frames (6.25 s) of throttle from each start must end the run on the edge with the speed
// zeroed, and never outside the map bounds.
TEST_P(MapEdge, DrivingIntoAnEdgeStopsTheCarOnIt) {
    const EdgeCase& c = GetParam();
    taxi.x = c.x;
    taxi.z = c.z;
    taxi.heading = c.heading;
    hold({KEY_ARROW_UP});
    steps(400);
    EXPECT_EQ(c.alongX ? taxi.x : taxi.z, c.edge);
    EXPECT_EQ(taxi.speedX, 0.0f);
    EXPECT_GE(taxi.x, MAP_MIN_X);
    EXPECT_LE(taxi.x, MAP_MAX_X);
    EXPECT_GE(taxi.z, MAP_MIN_Z);
    EXPECT_LE(taxi.z, MAP_MAX_Z);
}

INSTANTIATE_TEST_SUITE_P(FourSides, MapEdge,
                         ::testing::Values(EdgeCase{"east", 5800.0f, 0.0f, 270.0f, true, MAP_MAX_X},
                                           EdgeCase{"west", -2000.0f, 0.0f, 90.0f, true, MAP_MIN_X},
                                           EdgeCase{"north", 0.0f, -2700.0f, 0.0f, false, MAP_MIN_Z},
                                           EdgeCase{"south", 0.0f, 7950.0f, 180.0f, false, MAP_MAX_Z}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             return std::string(info.param.name);
                         });

// Each frame at the edge costs 400·DT on top of friction: -1000 + 3.125 + 6.25 = -990.625.
TEST_F(PlayerTaxi, EachFrameAtTheEdgeCostsFourHundredTimesDt) {
    taxi.x = 5859.0f;
    taxi.heading = 270.0f;
    taxi.speedX = taxi.speedZ = -1000.0f;
    steps(1);  // no key: friction 200·dt, then two more rounds at the edge
    EXPECT_EQ(taxi.x, MAP_MAX_X);
    EXPECT_EQ(taxi.speedX, -1000.0f + 600.0f * DT);
}

// A fresh RaceWorld starts both signs at 0. Each axis then takes the sign of a non-zero
// difference, and a zero difference keeps the previous sign.
TEST(PushSigns, ZeroDifferenceKeepsTheLastSign) {
    RaceWorld world;
    struct Case {
        float dx, dz;
        float x, z;
    };
    // Applied in order: each row's signs follow from the rows before it.
    for (const Case& c :
         {Case{0.0f, 0.0f, 0.0f, 0.0f}, Case{5.0f, -2.0f, 1.0f, -1.0f}, Case{0.0f, 0.0f, 1.0f, -1.0f},
          Case{-0.5f, 0.0f, -1.0f, -1.0f}, Case{0.0f, 3.0f, -1.0f, 1.0f}}) {
        updatePushSigns(world, c.dx, c.dz);
        EXPECT_EQ(world.pushSigns.x, c.x) << c.dx << ", " << c.dz;
        EXPECT_EQ(world.pushSigns.z, c.z) << c.dx << ", " << c.dz;
    }
}

// The mover shifts by its own speed·DT = 64 / 64 = 1 per axis, away from the other car. The other
// car lies at larger x and smaller z, so x goes from 10 to 9 and z from 20 to 21. Neither car's
// speed changes, and the other car does not move.
TEST(PushAway, TheMoverIsPushedByItsOwnSpeedAwayFromTheOther) {
    RaceWorld world;
    Taxi mover{}, other{};
    setupTaxi(world, mover);
    setupTaxi(world, other);
    mover.x = 10.0f;
    mover.z = 20.0f;
    other.x = 20.0f;
    other.z = 10.0f;
    mover.speedX = mover.speedZ = -64.0f;
    other.speedX = other.speedZ = -6400.0f;  // the other car's speed plays no part
    pushAway(world, mover, other, DT);
    EXPECT_EQ(mover.x, 9.0f);
    EXPECT_EQ(mover.z, 21.0f);
    EXPECT_EQ(mover.speedX, -64.0f);
    EXPECT_EQ(other.x, 20.0f);
}

// The spin becomes frontWheelSpin + 3. Only -3 lands on exactly 0, and it stops the car only when
// throttleActive is 0. A spin that reaches 1 or 3 leaves speedX and speedZ unchanged.
TEST(WheelSpin, AFrontWheelLandingExactlyOnZeroStopsACarWithoutThrottle) {
    RaceWorld world;
    // speed 64 at dt 1/64 rolls the wheels by exactly 3 per frame.
    struct Case {
        float speed;  // both axes, reverse
        float frontWheelSpin;
        uint8_t throttleActive;
        bool stops;
    };
    for (const Case& c : {Case{100.0f, -3.0f, 0, true}, Case{100.0f, -3.0f, 1, false},
                          Case{100.0f, -2.0f, 0, false}, Case{5.0f, 0.0f, 0, false}}) {
        Taxi taxi{};
        setupTaxi(world, taxi);
        taxi.speed = 64.0f;
        taxi.speedX = taxi.speedZ = c.speed;
        taxi.frontWheelSpin = c.frontWheelSpin;
        taxi.throttleActive = c.throttleActive;
        spinWheels(taxi, DT, 3.0f);
        EXPECT_EQ(taxi.speedX == 0.0f, c.stops) << c.speed << ", " << c.frontWheelSpin;
        EXPECT_EQ(taxi.speedZ, c.stops ? 0.0f : c.speed);
    }
}

}  // namespace
