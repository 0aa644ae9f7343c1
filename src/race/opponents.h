// The six computer drivers: their table, the pushes between cars and the pursuit of the checkpoint.
#pragma once

#include <cstdint>

#include "race/taxi.h"

constexpr int32_t OPPONENT_NAME_SIZE = 52;

// Index into the taxi model's body textures for the player's car and for each opponent entry.
constexpr int32_t PLAYER_BODY_TEXTURE = 0;
constexpr int32_t OPPONENT_BODY_TEXTURES[OPPONENT_SLOTS] = {2, 1, 3, 4, 5, 6};

struct Opponent {
    char name[OPPONENT_NAME_SIZE];  // zero-terminated
    Taxi taxi;
};

struct OpponentTable {
    int32_t count;  // entries in use
    Opponent entries[OPPONENT_SLOTS];
};

struct RaceWorld;

// Names, speeds and start places of the six drivers.
void setupOpponents(RaceWorld& world);
// Opponent i pushes the cars it overlaps, then drives one step toward the active checkpoint.
void stepOpponent(RaceWorld& world, int32_t i, float dt);
// One driving step of an opponent's car toward (tx, tz).
void stepOpponentTaxi(RaceWorld& world, Taxi& taxi, float dt, float tx, float tz);
// Full throttle and steering toward the bearing of (tx, tz).
void steerTowards(RaceWorld& world, Taxi& taxi, float dt, float tx, float tz);
