// The new-race reset: cars, clock, mines and view start afresh; the checkpoint tracker carries over.
#include <gtest/gtest.h>

#include "race/checkpoints.h"
#include "race/cues.h"
#include "race/mines.h"
#include "race/opponents.h"
#include "race/race_clock.h"
#include "race/random.h"
#include "race/taxi.h"
#include "scene/camera.h"
#include "shell/race_screen.h"

namespace {

TEST(ResetRace, StartsANewRaceAtTheCheckpointWhereTheLastOneStopped) {
    initMines();
    setupTaxi(playerTaxi);
    setupOpponents();
    initCheckpoints();
    initRaceClock();
    // The end of a race: scores, moved cars, a judged result, a followed opponent, an arrival detected.
    for (int i = 0; i < CHECKPOINT_SLOTS; ++i) checkpointTracker.points[i] = {float(i), 0.0f, 0.0f};
    checkpointTracker.current = 17;
    checkpointTracker.state = CHECKPOINT_PLAYER_ARRIVED;
    checkpointTracker.playerWins = 0;
    playerTaxi.checkpoints = 4;
    playerTaxi.x = 999.0f;
    playerTaxi.cameraMode = 1;
    opponentTable.entries[3].taxi.checkpoints = 5;
    opponentTable.entries[3].taxi.y = 40.0f;
    raceClock.remaining = 0.0f;
    raceClock.lastTick = 123456.0f;
    viewTarget = 4;
    markerSpin = 200.0f;
    const uint32_t stateBefore = randomState;

    resetRace();

    EXPECT_EQ(checkpointTracker.current, 17);
    EXPECT_EQ(checkpointTracker.state, CHECKPOINT_PLAYER_ARRIVED);
    EXPECT_EQ(checkpointTracker.playerWins, 1);
    EXPECT_EQ(checkpointTracker.points[17].x, 17.0f);
    EXPECT_EQ(playerTaxi.checkpoints, 0);
    EXPECT_EQ(playerTaxi.x, 0.0f);
    EXPECT_EQ(playerTaxi.z, 30.0f);
    EXPECT_EQ(playerTaxi.cameraMode, 3);
    EXPECT_EQ(markerSpin, 0.0f);
    EXPECT_EQ(opponentTable.entries[3].taxi.checkpoints, 0);
    EXPECT_EQ(opponentTable.entries[3].taxi.y, 0.0f);
    EXPECT_EQ(opponentTable.entries[3].taxi.x, 240.0f);
    EXPECT_EQ(raceClock.remaining, 350.0f);
    EXPECT_EQ(raceClock.lastTick, 0.0f);
    EXPECT_EQ(viewTarget, 0u);
    // The mines are scattered anew from where the generator stood: 100 more draws.
    uint32_t replay = stateBefore;
    replay = replay * 214013u + 2531011u;
    EXPECT_EQ(mines[0].x, float(int32_t((replay >> 16) & 0x7FFF) % 7000 - 2100));
    for (int i = 1; i < 100; ++i) replay = replay * 214013u + 2531011u;
    EXPECT_EQ(randomState, replay);

    // The arrival detected at the end of the last race scores in the new one.
    CueQueue cues;
    stepCheckpoints(cues);
    EXPECT_EQ(playerTaxi.checkpoints, 1);
}

}  // namespace
