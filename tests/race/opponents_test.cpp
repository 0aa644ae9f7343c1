// The opponent drivers: the table, the pursuit step, the on-course band, pushes and the map edge.
#include "race/opponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "race/bearing.h"
#include "race/checkpoints.h"
#include "race/race_world.h"
#include "race/taxi.h"

namespace {

// 1/64 is exact in binary floating point, so products such as 150·DT and 300·DT can be compared
// with EXPECT_EQ.
constexpr float DT = 1.0f / 64.0f;

// Opponent 2 gets a score of 9 before setup, to show that setupOpponents clears the checkpoints of
// every driver.
TEST(OpponentTable, SetupFillsSixNamedDriversInARow) {
    RaceWorld world;
    struct Row {
        const char* name;
        float maxSpeed;
        int32_t keepsSteering;
        float x;
    };
    const Row rows[6] = {{"Zambilo", 750.0f, 1, 60.0f},     {"Pukk", 930.0f, 0, 120.0f},
                         {"Fendur", 910.0f, 0, 180.0f},     {"Zembo", 950.0f, 0, 240.0f},
                         {"Zip Toruk", 1000.0f, 0, 300.0f}, {"Korvandi", 850.0f, 0, 360.0f}};
    world.opponentTable.entries[2].taxi.checkpoints = 9;
    setupOpponents(world);
    EXPECT_EQ(world.opponentTable.count, 6);
    for (int i = 0; i < 6; ++i) {
        const Opponent& entry = world.opponentTable.entries[i];
        EXPECT_STREQ(entry.name, rows[i].name);
        EXPECT_EQ(entry.taxi.maxSpeed, rows[i].maxSpeed) << rows[i].name;
        EXPECT_EQ(entry.taxi.keepsSteering, rows[i].keepsSteering) << rows[i].name;
        EXPECT_EQ(entry.taxi.x, rows[i].x) << rows[i].name;
        EXPECT_EQ(entry.taxi.z, 30.0f);
        EXPECT_EQ(entry.taxi.checkpoints, 0);
        EXPECT_EQ(entry.taxi.cameraMode, 3);
    }
}

// The target shares the car's x, so the bearing is the last result, 0; the heading then stays 0
// and speedX falls by 150·dt per frame to -maxSpeed: 750 / (150/64) = 320 frames, i.e. 5 seconds.
TEST(OpponentDriving, EachDriverReachesItsOwnForwardLimitAfterMaxSpeedOver150Seconds) {
    RaceWorld world;
    setupOpponents(world);
    world.lastBearing = 0.0f;
    for (int i = 0; i < 6; ++i) {
        Taxi taxi = world.opponentTable.entries[i].taxi;
        taxi.x = 0.0f;
        taxi.z = 7000.0f;
        const float limit = -taxi.maxSpeed;
        // Straight ahead shares the car's x: the bearing falls back to its last result, 0 here.
        int frames = 0;
        // The 2000-frame bound keeps the loop finite if the limit is never reached, and the
        // frame-count check then fails.
        while (taxi.speedX > limit && frames < 2000) {
            stepOpponentTaxi(world, taxi, DT, 0.0f, -2000.0f);
            ++frames;
        }
        const int expected = int(std::ceil(taxi.maxSpeed / (150.0f * DT)));
        EXPECT_EQ(frames, expected) << world.opponentTable.entries[i].name;
        EXPECT_NEAR(frames * DT, taxi.maxSpeed / 150.0f, DT);
        stepOpponentTaxi(world, taxi, DT, 0.0f, -2000.0f);
        EXPECT_EQ(taxi.speedX, limit);
        EXPECT_EQ(taxi.heading, 0.0f);
        EXPECT_NEAR(taxi.x, 0.0f, 0.01f);
    }
}

// With no throttle in the air, the step only clamps the speed: 799 is above 1000·10/17 ≈ 588.2, so
// speedX is cut to that reverse limit.
TEST(OpponentDriving, ReverseWindowIsTenSeventeenthsOfMaxSpeed) {
    RaceWorld world;
    setupOpponents(world);
    Taxi taxi = world.opponentTable.entries[4].taxi;  // maxSpeed 1000
    taxi.y = 50.0f;                                   // in the air: no throttle
    taxi.speedX = taxi.speedZ = 799.0f;
    stepOpponentTaxi(world, taxi, DT, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(taxi.speedX, 1000.0f * 10.0f / 17.0f);
}

// Even with a far target and a steer of 30, an airborne step zeroes the steer and leaves speedX at
// -400.
TEST(OpponentDriving, InTheAirItKeepsItsSpeedAndNeitherSteersNorAccelerates) {
    RaceWorld world;
    setupOpponents(world);
    Taxi taxi = world.opponentTable.entries[1].taxi;
    taxi.y = 50.0f;
    taxi.steer = 30.0f;
    taxi.speedX = taxi.speedZ = -400.0f;
    stepOpponentTaxi(world, taxi, DT, 5000.0f, 5000.0f);
    EXPECT_EQ(taxi.steer, 0.0f);
    EXPECT_EQ(taxi.speedX, -400.0f);
}

struct SteerCase {
    const char* name;
    float d;  // bearing minus heading, exact: the heading is set from the bearing
    float steerBefore;
    int32_t keepsSteering;
    float steerAfter;
};

void PrintTo(const SteerCase& c, std::ostream* os) {
    *os << c.name;
}

// A car at the origin heading `bearing - d` toward a target that bears 225 (d > 0) or 45 (d <= 0).
Taxi carWithBearingDifference(RaceWorld& world, float d, float* tx, float* tz) {
    Taxi taxi{};
    setupTaxi(world, taxi);
    taxi.x = taxi.z = 0.0f;
    *tx = *tz = d > 0.0f ? 10.0f : -10.0f;
    const float bearing = bearingTo(world, *tx, *tz, 0.0f, 0.0f);
    taxi.heading = bearing - d;
    EXPECT_EQ(bearing - taxi.heading, d);
    return taxi;
}

class SteerTowards : public ::testing::TestWithParam<SteerCase> {
protected:
    RaceWorld world;
};

// One step applies the throttle of -150·dt to both speed components, whatever the bearing, and
// changes the steer by at most one step of S.
TEST_P(SteerTowards, SwingsToTheSideOfTheBearing) {
    const SteerCase& c = GetParam();
    float tx, tz;
    Taxi taxi = carWithBearingDifference(world, c.d, &tx, &tz);
    taxi.steer = c.steerBefore;
    taxi.keepsSteering = c.keepsSteering;
    steerTowards(world, taxi, DT, tx, tz);
    EXPECT_FLOAT_EQ(taxi.steer, c.steerAfter);
    EXPECT_EQ(taxi.speedX, -150.0f * DT);
    EXPECT_EQ(taxi.speedZ, -150.0f * DT);
}

// S is one frame's steering change, 300·DT = 4.6875.
const float S = 300.0f * DT;
// For |d| = 180 the steer stays; past ±180 the side flips; for |d| < 1 the steer snaps to 0 and
// then takes one nudge of S, except with keepsSteering, where the nudge goes onto the kept steer;
// ±1 is already outside the band; a steer of 59 still takes a full step to 63.6875, while one
// already past 60 is set to 60.
INSTANTIATE_TEST_SUITE_P(
    Bearings, SteerTowards,
    ::testing::Values(SteerCase{"left", 30.0f, 0.0f, 0, S}, SteerCase{"right", -30.0f, 0.0f, 0, -S},
                      SteerCase{"straight_behind", 180.0f, 7.0f, 0, 7.0f},
                      SteerCase{"straight_behind_negative", -180.0f, 7.0f, 0, 7.0f},
                      SteerCase{"past_180_turns_right", 200.0f, 0.0f, 0, -S},
                      SteerCase{"past_minus_180_turns_left", -200.0f, 0.0f, 0, S},
                      SteerCase{"on_course_snaps_then_nudges", 0.5f, -30.0f, 0, S},
                      SteerCase{"on_course_keeps_steering", 0.5f, -30.0f, 1, -30.0f + S},
                      SteerCase{"on_course_from_the_other_side", -0.5f, 30.0f, 0, -S},
                      SteerCase{"band_edge_one_is_outside", 1.0f, -30.0f, 0, -30.0f + S},
                      SteerCase{"band_edge_minus_one_is_outside", -1.0f, 30.0f, 0, 30.0f - S},
                      SteerCase{"exactly_on_course", 0.0f, 12.0f, 0, 12.0f},
                      SteerCase{"steer_passes_the_limit_once", 30.0f, 59.0f, 0, 59.0f + S},
                      SteerCase{"steer_snaps_to_the_limit", 30.0f, 60.5f, 0, 60.0f}),
    [](const ::testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

// The snap clears a body roll of 3 only when keepsSteering is 0; either way the nudge then adds
// 75·dt.
TEST(SteerTowards, OnCourseSnapZeroesTheLeanOnlyForDriversWithoutKeepsSteering) {
    RaceWorld world;
    for (int32_t keeps : {0, 1}) {
        float tx, tz;
        Taxi taxi = carWithBearingDifference(world, 0.5f, &tx, &tz);
        taxi.bodyRoll = 3.0f;
        taxi.keepsSteering = keeps;
        steerTowards(world, taxi, DT, tx, tz);
        // After the throttle the car is moving forward, so the nudge leans it by 75·dt.
        EXPECT_FLOAT_EQ(taxi.bodyRoll, (keeps ? 3.0f : 0.0f) + 75.0f * DT) << "keepsSteering " << keeps;
    }
}

class Pushes : public ::testing::Test {
protected:
    RaceWorld world;
    void SetUp() override {
        setupTaxi(world, world.playerTaxi);
        setupOpponents(world);
        world.checkpointTracker.points[0] = {0.0f, 0.0f, -5000.0f};
        for (Opponent& entry : world.opponentTable.entries)
            entry.taxi.x += 1000.0f;  // out of reach of each other
    }
    Taxi& opponent(int i) { return world.opponentTable.entries[i].taxi; }
};

// Two cars at rest on the same point are not moved apart: opponent 1 keeps opponent 0's x and its
// own starting z of 30.
TEST_F(Pushes, CarsAtRestOnOnePointAreNotSeparated) {
    opponent(1).x = opponent(0).x;
    opponent(1).z = opponent(0).z;
    stepOpponent(world, 0, DT);
    EXPECT_EQ(opponent(1).x, opponent(0).x);
    EXPECT_EQ(opponent(1).z, 30.0f);
}

// Opponent 1 is 10 to +x and 10 to -z of opponent 0, so it is pushed by its own speed, 640·dt =
// 10, further in both directions, and its speed then moves 200·dt toward zero.
TEST_F(Pushes, AMovingOpponentIsPushedAwayByItsOwnSpeedThenSlowed) {
    opponent(1).x = opponent(0).x + 10.0f;
    opponent(1).z = opponent(0).z - 10.0f;
    opponent(1).speedX = opponent(1).speedZ = -640.0f;
    const float startX = opponent(1).x;
    stepOpponent(world, 0, DT);
    EXPECT_EQ(opponent(1).x, startX + 10.0f);
    EXPECT_EQ(opponent(1).z, 30.0f - 10.0f - 10.0f);
    EXPECT_EQ(opponent(1).speedX, -640.0f + 200.0f * DT);
}

// The player is pushed 320·dt = 5 toward -x and slowed by 200·dt, but only at y 0; at y 5 neither
// its position nor its speed changes.
TEST_F(Pushes, ThePlayerIsPushedOnlyOnTheGround) {
    for (float y : {0.0f, 5.0f}) {
        setupTaxi(world, world.playerTaxi);
        const float startX = opponent(2).x - 20.0f;
        world.playerTaxi.x = startX;
        world.playerTaxi.y = y;
        world.playerTaxi.speedX = world.playerTaxi.speedZ = 320.0f;
        stepOpponent(world, 2, DT);
        const bool pushed = y == 0.0f;
        // Pushed toward -x by 320·dt; the z sign is still 0 from load, so z stays.
        EXPECT_EQ(world.playerTaxi.x, startX - (pushed ? 5.0f : 0.0f)) << "y " << y;
        EXPECT_EQ(world.playerTaxi.z, 30.0f);
        EXPECT_EQ(world.playerTaxi.speedX, pushed ? 320.0f - 200.0f * DT : 320.0f) << "y " << y;
    }
}

// Opponent 1 is only 10 away, but with opponent 0 at height 10 it is neither moved nor slowed.
TEST_F(Pushes, AnAirborneOpponentPushesNoOtherOpponent) {
    opponent(0).y = 10.0f;
    opponent(1).x = opponent(0).x + 10.0f;
    opponent(1).speedX = opponent(1).speedZ = -640.0f;
    const float startX = opponent(1).x;
    stepOpponent(world, 0, DT);
    EXPECT_EQ(opponent(1).x, startX);
    EXPECT_EQ(opponent(1).speedX, -640.0f);
}

// At exactly 60 apart there is no push, so a push needs a distance strictly below 60.
TEST_F(Pushes, CarsJustTouchingAtSixtyAreNotPushed) {
    opponent(1).x = opponent(0).x + 60.0f;
    opponent(1).z = opponent(0).z;
    opponent(1).speedX = opponent(1).speedZ = -640.0f;
    stepOpponent(world, 0, DT);
    EXPECT_EQ(opponent(1).speedX, -640.0f);
}

// Past the far z edge the car is held at MAP_MAX_Z, its heading gains one degree and its speed
// moves 200·dt toward zero; a car still at the edge gets the same again in the next step.
TEST(OpponentEdge, AnOpponentAtTheFarEdgeTurnsOneDegreeAndLosesTwoHundredTimesDt) {
    RaceWorld world;
    setupOpponents(world);
    Taxi taxi = world.opponentTable.entries[3].taxi;
    taxi.z = 8019.9f;
    taxi.y = 100.0f;  // airborne: no steering turns the heading, only the edge
    taxi.heading = 180.0f;
    taxi.speedX = taxi.speedZ = -500.0f;
    stepOpponentTaxi(world, taxi, DT, 0.0f, 0.0f);
    EXPECT_EQ(taxi.z, MAP_MAX_Z);
    EXPECT_EQ(taxi.heading, 181.0f);
    EXPECT_EQ(taxi.speedX, -500.0f + 200.0f * DT);
    stepOpponentTaxi(world, taxi, DT, 0.0f, 0.0f);
    EXPECT_EQ(taxi.z, MAP_MAX_Z);
    EXPECT_EQ(taxi.heading, 182.0f);
}

// The edge's one-degree nudge is added without a wrap, so 359.5 becomes 360.5; the next step
// brings it back to 0.5.
TEST(OpponentEdge, TheNudgeCanLeaveTheHeadingPast360UntilTheNextStep) {
    RaceWorld world;
    setupOpponents(world);
    Taxi taxi = world.opponentTable.entries[3].taxi;
    taxi.x = MAP_MAX_X - 0.01f;
    taxi.y = 100.0f;
    taxi.heading = 359.5f;  // faces almost -z with a little +x
    taxi.speedX = taxi.speedZ = -1000.0f;
    stepOpponentTaxi(world, taxi, DT, 0.0f, 0.0f);
    EXPECT_EQ(taxi.x, MAP_MAX_X);
    EXPECT_EQ(taxi.heading, 360.5f);
    // Wrapped in the next step; now facing a little toward -x, it leaves the edge without a nudge.
    stepOpponentTaxi(world, taxi, DT, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(taxi.heading, 0.5f);
    EXPECT_LT(taxi.x, MAP_MAX_X);
}

// The result is the heading from (px, pz) toward (tx, tz): from (10, 10) toward the origin it is
// 45, and from (-10, 10) it is 315.
TEST(Bearing, HeadingTowardTheTargetInEveryQuadrant) {
    RaceWorld world;
    struct Case {
        float tx, tz, px, pz;
        float expected;
    };
    for (const Case& c : {Case{0.0f, 0.0f, 10.0f, 10.0f, 45.0f}, Case{0.0f, 0.0f, 10.0f, -10.0f, 135.0f},
                          Case{0.0f, 0.0f, -10.0f, -10.0f, 225.0f}, Case{0.0f, 0.0f, -10.0f, 10.0f, 315.0f},
                          Case{100.0f, 0.0f, 0.0f, 1.0f, 270.5729f}}) {
        EXPECT_NEAR(bearingTo(world, c.tx, c.tz, c.px, c.pz), c.expected, 1e-3f)
            << "target " << c.tx << "," << c.tz << " from " << c.px << "," << c.pz;
    }
}

// When the two points share x or z, bearingTo returns world.lastBearing, which every caller shares
// and each computed result replaces; the later steerTowards toward (0, -500) from the origin
// therefore steers by the 45 computed here.
TEST(Bearing, LevelPointsReturnTheLastResultOfAnyCaller) {
    RaceWorld world;
    world.lastBearing = 0.0f;
    EXPECT_EQ(bearingTo(world, 0.0f, 0.0f, 0.0f, 50.0f), 0.0f);  // nothing before: 0
    EXPECT_EQ(bearingTo(world, 0.0f, 0.0f, 50.0f, 0.0f), 0.0f);
    const float first = bearingTo(world, 0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_EQ(bearingTo(world, 7.0f, 3.0f, 7.0f, 90.0f), first);   // same x
    EXPECT_EQ(bearingTo(world, 7.0f, 3.0f, -40.0f, 3.0f), first);  // same z
    EXPECT_EQ(world.lastBearing, first);
    // An opponent straight ahead of its course after the arrow pointed elsewhere steers by that result.
    Taxi taxi{};
    setupTaxi(world, taxi);
    taxi.x = 0.0f;
    taxi.z = 0.0f;
    taxi.heading = 0.0f;
    steerTowards(world, taxi, DT, 0.0f, -500.0f);  // d = 45 - 0: left
    EXPECT_EQ(taxi.steer, 300.0f * DT);
}

}  // namespace
