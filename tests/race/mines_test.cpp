// Mines: the random placement, the hit radius, several cars on one mine and one car on several mines.
#include "race/mines.h"

#include <gtest/gtest.h>

#include "race/cues.h"
#include "race/opponents.h"
#include "race/race_world.h"
#include "race/random.h"
#include "race/taxi.h"

namespace {

// A default RaceWorld starts at random state 1, and the worked draw values in the other tests all
// come from this sequence.
TEST(Random, FirstValuesFromTheLoadState) {
    RaceWorld world;
    EXPECT_EQ(world.randomState, 1u);
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int32_t value : expected) EXPECT_EQ(nextRandom(world), value);
}

// The multiply-add is done in uint32_t, so it wraps: a state of 2^32 - 1 acts as -1, giving
// 2531011 - 214013 = 2316998.
TEST(Random, TheStateWrapsModulo2To32) {
    RaceWorld world;
    world.randomState = 0xFFFFFFFFu;
    nextRandom(world);
    // (2^32 - 1) · 214013 + 2531011 = 2531011 - 214013 modulo 2^32.
    EXPECT_EQ(world.randomState, 2316998u);
}

// Each mine takes two draws, x first: 41 % 7000 - 2100 = -2059 and 18467 % 9000 - 1000 = 467 -
// 1000 = -533; the moduli limit x to [-2100, 4899] and z to [-1000, 7999].
TEST(Mines, FirstPlacementAfterStartUp) {
    RaceWorld world;
    initMines(world);
    // x = draw % 7000 - 2100 first, then z = draw % 9000 - 1000, from the draws 41, 18467, 6334, 26500, ...
    EXPECT_EQ(world.mines[0].x, -2059.0f);
    EXPECT_EQ(world.mines[0].z, -533.0f);
    EXPECT_EQ(world.mines[1].x, 4234.0f);
    EXPECT_EQ(world.mines[1].z, 7500.0f);
    EXPECT_EQ(world.mines[2].x, 19169 % 7000 - 2100.0f);
    EXPECT_EQ(world.mines[2].z, 15724 % 9000 - 1000.0f);
    for (const Mine& mine : world.mines) {
        EXPECT_EQ(mine.radius, 5.0f);
        EXPECT_EQ(mine.y, 0.0f);
        EXPECT_EQ(mine.spin, 0.0f);
        EXPECT_GE(mine.x, -2100.0f);
        EXPECT_LE(mine.x, 4899.0f);
        EXPECT_GE(mine.z, -1000.0f);
        EXPECT_LE(mine.z, 7999.0f);
    }
    // 50 mines take 100 draws.
    uint32_t replay = 1;
    for (int i = 0; i < 100; ++i) replay = replay * 214013u + 2531011u;
    EXPECT_EQ(world.randomState, replay);
}

// The mines are moved far away after initMines has used its 100 draws, and the state is reset to
// 1, so every test's first draw is 41 again.
class MineHits : public ::testing::Test {
protected:
    RaceWorld world;
    void SetUp() override {
        initMines(world);
        setupTaxi(world, world.playerTaxi);
        setupOpponents(world);
        // Every mine far from every car, then the cars are placed where a case needs them.
        for (Mine& mine : world.mines) {
            mine.x = -9000.0f;
            mine.z = -9000.0f;
        }
        world.randomState = 1;
    }
    Taxi& opponent(int i) { return world.opponentTable.entries[i].taxi; }
    CueQueue cues;  // the boings the hit test queued
};

// A throw sets verticalSpeed to 200, moves the mine and queues one boing, while hit stays 0; the
// taxi, the cue queue and the mine are all reset on each pass because a throw changes all three.
TEST_F(MineHits, ACarIsThrownStrictlyCloserThanThirtyFive) {
    struct Case {
        float distance;
        bool thrown;
    };
    for (const Case& c : {Case{34.9f, true}, Case{35.0f, false}, Case{0.0f, true}}) {
        setupTaxi(world, world.playerTaxi);
        cues.clear();
        world.mines[7].x = 1000.0f;
        world.mines[7].z = 1000.0f;
        world.playerTaxi.x = 1000.0f + c.distance;
        world.playerTaxi.z = 1000.0f;
        checkMineHits(world, cues);
        EXPECT_EQ(world.playerTaxi.verticalSpeed, c.thrown ? 200.0f : 0.0f) << "distance " << c.distance;
        EXPECT_EQ(world.mines[7].x != 1000.0f, c.thrown) << "relocated, distance " << c.distance;
        EXPECT_EQ(world.mines[7].hit, 0);
        EXPECT_EQ(cues.count, c.thrown ? 1 : 0) << "boings, distance " << c.distance;
    }
}

// Each thrown car takes one draw for its speed, modulo 800 (41 for the player), before the mine
// takes two for its new place; because the mine moves once, four draws are taken and the fifth is
// 19169.
TEST_F(MineHits, TwoCarsOnOneMineAreBothThrownAndTheMineMovesOnce) {
    world.mines[3].x = 500.0f;
    world.mines[3].z = 500.0f;
    world.playerTaxi.x = 510.0f;
    world.playerTaxi.z = 500.0f;
    opponent(2).x = 490.0f;
    opponent(2).z = 500.0f;
    checkMineHits(world, cues);
    // Draws in order: the player's throw 41, opponent 2's throw 18467, then the mine's x and z.
    EXPECT_EQ(world.playerTaxi.speedX, 41.0f);
    EXPECT_EQ(opponent(2).speedX, float(18467 % 800));
    EXPECT_EQ(world.playerTaxi.verticalSpeed, 200.0f);
    EXPECT_EQ(opponent(2).verticalSpeed, 200.0f);
    EXPECT_EQ(world.mines[3].x, 6334 % 7000 - 2100.0f);
    EXPECT_EQ(world.mines[3].z, 26500 % 9000 - 1000.0f);
    EXPECT_EQ(nextRandom(world), 19169);  // exactly four draws were taken
    ASSERT_EQ(cues.count, 2);             // one boing per thrown car
    EXPECT_EQ(cues.cues[0], RACE_CUE_BOING);
    EXPECT_EQ(cues.cues[1], RACE_CUE_BOING);
}

// The player's z of 30 from setupTaxi puts it 10 from each mine; the mines are handled in index
// order, each throwing the car and moving before the next, so mine 20's throw overwrites speedX.
TEST_F(MineHits, OneCarOnTwoMinesIsHitByBothAndTheLaterDrawStands) {
    world.mines[10].x = 0.0f;
    world.mines[10].z = 30.0f;
    world.mines[20].x = 20.0f;
    world.mines[20].z = 30.0f;
    world.playerTaxi.x = 10.0f;
    checkMineHits(world, cues);
    // Mine 10: throw 41, relocation 18467 and 6334; mine 20: throw 26500, relocation 19169 and 15724.
    EXPECT_EQ(world.playerTaxi.speedX, float(26500 % 800));
    EXPECT_EQ(world.mines[10].x, 18467 % 7000 - 2100.0f);
    EXPECT_EQ(world.mines[20].z, 15724 % 9000 - 1000.0f);
}

// Heights of 0.25 and 1.0 both count as airborne: no throw, no relocation, no draw (the state is
// still 1) and no cue.
TEST_F(MineHits, ACarInTheAirSetsOffNothing) {
    world.mines[0].x = 0.0f;
    world.mines[0].z = 30.0f;
    world.playerTaxi.y = 0.25f;
    opponent(0).x = 0.0f;
    opponent(0).y = 1.0f;
    checkMineHits(world, cues);
    EXPECT_EQ(world.playerTaxi.verticalSpeed, 0.0f);
    EXPECT_EQ(opponent(0).verticalSpeed, 0.0f);
    EXPECT_EQ(world.mines[0].x, 0.0f);
    EXPECT_EQ(world.randomState, 1u);
    EXPECT_EQ(cues.count, 0);
}

// A mine can be placed as far out as x -2100, and a car at MAP_MIN_X is still within 35 of one at
// -2080, so the throw happens.
TEST_F(MineHits, AMineBeyondTheMapEdgeCanStillBeTouchedFromTheEdge) {
    world.mines[5].x = -2080.0f;
    world.mines[5].z = 30.0f;
    world.playerTaxi.x = MAP_MIN_X;
    checkMineHits(world, cues);
    EXPECT_EQ(world.playerTaxi.verticalSpeed, 200.0f);
}

// The spin gains 100·dt and wraps once above 360: 350 + 25 = 375 becomes 15, and 300 + 60 stays at
// 360; EXPECT_FLOAT_EQ is needed because 0.6 has no exact binary form.
TEST(MineSpin, TurnsAHundredDegreesPerSecondAndWrapsOnce) {
    struct Case {
        float before, dt, after;
    };
    for (const Case& c : {Case{0.0f, 0.25f, 25.0f}, Case{350.0f, 0.25f, 15.0f}, Case{300.0f, 0.6f, 360.0f}}) {
        Mine mine{};
        initMine(mine);
        mine.spin = c.before;
        spinMine(mine, c.dt);
        EXPECT_FLOAT_EQ(mine.spin, c.after) << c.before << " + " << c.dt;
    }
}

}  // namespace
