// The race frame, the one place that orders drawing and stepping, and the reset that starts every race.
#pragma once

#include "input/frame_record.h"
#include "race/race_world.h"

struct CueQueue;

// One RACING frame of `world` with this frame's record: view, town, mines, clock, checkpoints, cars,
// speedometer, HUD; the frame's end shows it.
void runRaceFrame(RaceWorld& world, const FrameRecord& frame);
// Puts every car, the clock and the race result back to the start of a race, and the view on the player.
void resetRace(RaceWorld& world);
// Hands the queued cues to the sound system in the order they happened, and empties the queue.
void playCues(CueQueue& cues);
