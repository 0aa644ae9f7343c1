// The mines: random placement, the throw of every car that touches one, and the spin.
#include "race/mines.h"

#include "race/cues.h"
#include "race/race_world.h"
#include "race/random.h"

void initMine(Mine& mine) {
    mine.spin = 0.0f;
    mine.radius = 5.0f;
    mine.x = 0.0f;
    mine.y = 0.0f;
    mine.z = 0.0f;
    mine.hit = 0;
}

void initMines(RaceWorld& world) {
    for (Mine& mine : world.mines) initMine(mine);
    scatterMines(world);
}

void scatterMines(RaceWorld& world) {
    for (int32_t i = 0; i < MINE_COUNT; ++i) relocateMine(world, i);
}

void relocateMine(RaceWorld& world, int32_t index) {
    Mine& mine = world.mines[index];
    // Two statements, so that x is drawn before z.
    mine.x = float(nextRandom(world) % 7000 - 2100);
    mine.z = float(nextRandom(world) % 9000 - 1000);
    mine.y = 0.0f;
}

static void throwIfTouching(RaceWorld& world, Mine& mine, Taxi& taxi, CueQueue& cues) {
    // A car already in the air, such as one just thrown, passes over mines.
    if (taxi.y != 0.0f) return;
    if (groundDistance(taxi.x, taxi.z, mine.x, mine.z) < taxi.radius + mine.radius) {
        mine.hit = 1;
        taxi.verticalSpeed = MINE_THROW_SPEED;
        // Each throw takes one random draw, between those of the relocations, so the order of
        // throws fixes the shared random sequence.
        taxi.speedX = float(nextRandom(world) % 800);
        cues.push(RACE_CUE_BOING);
    }
}

void checkMineHits(RaceWorld& world, CueQueue& cues) {
    for (int32_t m = 0; m < MINE_COUNT; ++m) {
        Mine& mine = world.mines[m];
        throwIfTouching(world, mine, world.playerTaxi, cues);
        for (int32_t j = 0; j < world.opponentTable.count; ++j)
            throwIfTouching(world, mine, world.opponentTable.entries[j].taxi, cues);
        // The move waits until every car has been tested, so one mine can throw several cars in a
        // frame. The move takes two more draws.
        if (mine.hit == 1) {
            relocateMine(world, m);
            mine.hit = 0;
        }
    }
}

void spinMine(Mine& mine, float dt) {
    mine.spin += dt * 100.0f;
    // One subtraction; a dt above 3.6 seconds would leave the spin above 360.
    if (mine.spin > 360.0f) mine.spin -= 360.0f;
}
