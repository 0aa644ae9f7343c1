// The fifty mines: placement, the hit test against every car, and their spin.
#pragma once

#include <cstdint>

constexpr int32_t MINE_COUNT = 50;
constexpr float MINE_GROUND_OFFSET = -27.0f;  // the drawing's height offset
constexpr float MINE_THROW_SPEED = 200.0f;    // upward speed of a thrown car

struct Mine {
    float spin;    // degrees about the vertical axis, 100 per second
    float radius;  // hit radius
    float x;
    float y;  // 0; the drawing adds MINE_GROUND_OFFSET
    float z;
    uint8_t hit;  // set only inside one checkMineHits call
};

struct RaceWorld;

// Start values of one mine.
void initMine(Mine& mine);
// Start-up: start values for every mine in array order, then scatterMines.
void initMines(RaceWorld& world);
// Places every mine in array order.
void scatterMines(RaceWorld& world);
// Places mine `index`: x first, then z.
void relocateMine(RaceWorld& world, int32_t index);
struct CueQueue;

// Every mine against the player, then the opponents; a touched mine moves after all cars are tested.
// Each throw queues a boing.
void checkMineHits(RaceWorld& world, CueQueue& cues);
// Turns one mine by 100 degrees per second; the mine drawing shows it.
void spinMine(Mine& mine, float dt);
