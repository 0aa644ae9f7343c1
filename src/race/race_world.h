// The race as one value: every car, the mines, the checkpoints, the clock and the random state.
#pragma once

#include <cstdint>

#include "race/checkpoints.h"
#include "race/mines.h"
#include "race/opponents.h"
#include "race/race_clock.h"
#include "race/taxi.h"

// Everything a race step reads or writes; every race function takes it by reference. A value made with
// `RaceWorld world;` is all zeros but the random state, as the game's state is at load.
struct RaceWorld {
    Taxi playerTaxi = {};                      // set up at start-up and by every new race
    OpponentTable opponentTable = {};          // filled at start-up and by every new race
    Mine mines[MINE_COUNT] = {};               // scattered at start-up and by every new race
    CheckpointTracker checkpointTracker = {};  // set up once; a new race resets only playerWins
    RaceClock raceClock = {};                  // set up at start-up and reset by every new race
    uint32_t randomState = 1;                  // never reset, so every run sees the same sequence
    PushSigns pushSigns = {0.0f, 0.0f};        // the last push between two cars; never reset
    float markerSpin = 0.0f;                   // degrees; zeroed by every setupTaxi
    float lastBearing = 0.0f;                  // the last result of bearingTo, whoever asked; never reset
};

// Start-up's race steps, in the game's order: the mines, the player, the opponents, the checkpoint file
// (read from the working folder) and the clock.
void startRaceWorld(RaceWorld& world);
// A new race: the clock, the player, the opponents, the race result and the mines, in that order.
void startNewRace(RaceWorld& world);
