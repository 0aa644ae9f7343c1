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
#include "shell/game_state.h"
#include "shell/race_screen.h"

namespace {

TEST(ResetRace, StartsANewRaceAtTheCheckpointWhereTheLastOneStopped) {
    initMines(raceWorld);
    setupTaxi(raceWorld, raceWorld.playerTaxi);
    setupOpponents(raceWorld);
    initCheckpoints(raceWorld);
    initRaceClock(raceWorld.raceClock);
    // The end of a race: scores, moved cars, a judged result, a followed opponent, an arrival detected.
    for (int i = 0; i < CHECKPOINT_SLOTS; ++i) raceWorld.checkpointTracker.points[i] = {float(i), 0.0f, 0.0f};
    raceWorld.checkpointTracker.current = 17;
    raceWorld.checkpointTracker.state = CHECKPOINT_PLAYER_ARRIVED;
    raceWorld.checkpointTracker.playerWins = 0;
    raceWorld.playerTaxi.checkpoints = 4;
    raceWorld.playerTaxi.x = 999.0f;
    raceWorld.playerTaxi.cameraMode = 1;
    raceWorld.opponentTable.entries[3].taxi.checkpoints = 5;
    raceWorld.opponentTable.entries[3].taxi.y = 40.0f;
    raceWorld.raceClock.remaining = 0.0f;
    raceWorld.raceClock.lastTick = 123456.0f;
    viewTarget = 4;
    raceWorld.markerSpin = 200.0f;
    const uint32_t stateBefore = raceWorld.randomState;

    resetRace(raceWorld);

    EXPECT_EQ(raceWorld.checkpointTracker.current, 17);
    EXPECT_EQ(raceWorld.checkpointTracker.state, CHECKPOINT_PLAYER_ARRIVED);
    EXPECT_EQ(raceWorld.checkpointTracker.playerWins, 1);
    EXPECT_EQ(raceWorld.checkpointTracker.points[17].x, 17.0f);
    EXPECT_EQ(raceWorld.playerTaxi.checkpoints, 0);
    EXPECT_EQ(raceWorld.playerTaxi.x, 0.0f);
    EXPECT_EQ(raceWorld.playerTaxi.z, 30.0f);
    EXPECT_EQ(raceWorld.playerTaxi.cameraMode, 3);
    EXPECT_EQ(raceWorld.markerSpin, 0.0f);
    EXPECT_EQ(raceWorld.opponentTable.entries[3].taxi.checkpoints, 0);
    EXPECT_EQ(raceWorld.opponentTable.entries[3].taxi.y, 0.0f);
    EXPECT_EQ(raceWorld.opponentTable.entries[3].taxi.x, 240.0f);
    EXPECT_EQ(raceWorld.raceClock.remaining, 350.0f);
    EXPECT_EQ(raceWorld.raceClock.lastTick, 0.0f);
    EXPECT_EQ(viewTarget, 0u);
    // The mines are scattered anew from where the generator stood: 100 more draws.
    uint32_t replay = stateBefore;
    replay = replay * 214013u + 2531011u;
    EXPECT_EQ(raceWorld.mines[0].x, float(int32_t((replay >> 16) & 0x7FFF) % 7000 - 2100));
    for (int i = 1; i < 100; ++i) replay = replay * 214013u + 2531011u;
    EXPECT_EQ(raceWorld.randomState, replay);

    // The arrival detected at the end of the last race scores in the new one.
    CueQueue cues;
    stepCheckpoints(raceWorld, cues);
    EXPECT_EQ(raceWorld.playerTaxi.checkpoints, 1);
}

}  // namespace
