// The race clock's tick: whole seconds of real time, one in ten while the race runs in slow motion.
#include "race/race_clock.h"

#include "platform/platform.h"

RaceClock raceClock;

void initRaceClock() {
    raceClock.now = 0.0f;
    raceClock.lastTick = 0.0f;
    raceClock.remaining = RACE_SECONDS;
    raceClock.cash = 0;
    raceClock.checkpointTally = 0;
}

void resetRaceClock() {
    initRaceClock();
}

bool secondElapsed(bool slow) {
    const float t = float(platformMilliseconds());
    raceClock.now = t;
    const float interval = slow ? 10000.0f : 1000.0f;
    if (t - raceClock.lastTick >= interval) {
        raceClock.lastTick = t;
        return true;
    }
    return false;
}

void tickRaceClock(bool slow) {
    if (secondElapsed(slow)) raceClock.remaining -= 1.0f;
}
