// The race world's start-up and the reset that starts every race.
#include "race/race_world.h"

void startRaceWorld(RaceWorld& world) {
    initMines(world);
    setupTaxi(world, world.playerTaxi);
    setupOpponents(world);
    initCheckpoints(world);
    initRaceClock(world.raceClock);
}

void startNewRace(RaceWorld& world) {
    resetRaceClock(world.raceClock);
    setupTaxi(world, world.playerTaxi);
    setupOpponents(world);
    world.checkpointTracker.playerWins = 1;
    scatterMines(world);
}
