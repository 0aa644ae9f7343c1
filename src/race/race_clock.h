// The race clock: 350 seconds counted down in whole seconds of the platform's millisecond clock.
#pragma once

#include <cstdint>

constexpr float RACE_SECONDS = 350.0f;

struct RaceClock {
    uint32_t now;             // milliseconds: last clock reading
    uint32_t lastTick;        // milliseconds: clock reading at the last one-second tick
    bool ticked;              // the race has had its first tick, which comes in its first frame
    float remaining;          // seconds left in the race
    int32_t cash;             // never changed by the race; carried into the high-score record
    int32_t checkpointTally;  // never changed by the race; carried into the high-score record
};

// Start-up values.
void initRaceClock(RaceClock& raceClock);
// The same values, for a new race.
void resetRaceClock(RaceClock& raceClock);
// True in a race's first frame, then once a second of real time (ten in slow motion) has passed since the
// last tick; nowMs is the frame's clock reading.
bool secondElapsed(RaceClock& raceClock, uint32_t nowMs, bool slow);
// Takes one second off the remaining time when one has elapsed; at most one per frame.
void tickRaceClock(RaceClock& raceClock, uint32_t nowMs, bool slow);
