// The race frame and the reset that starts every race.
#pragma once

// One RACING frame: view, town, mines, clock, checkpoints, cars, speedometer, HUD, swap.
void runRaceFrame();
// Puts every car, the clock and the race result back to the start of a race.
void resetRace();
