// The race frame, the one place that orders drawing and stepping, and the reset that starts every race.
#pragma once

#include "input/controls.h"

struct CueQueue;

// One RACING frame with this frame's controls: view, town, mines, clock, checkpoints, cars, speedometer,
// HUD; the frame's end shows it.
void runRaceFrame(const Controls& controls);
// Puts every car, the clock and the race result back to the start of a race.
void resetRace();
// Hands the queued cues to the sound system in the order they happened, and empties the queue.
void playCues(CueQueue& cues);
