// The race clock's tick: whole seconds of real time, one in ten while the race runs in slow motion.
#include "race/race_clock.h"

void initRaceClock(RaceClock& raceClock) {
    raceClock.now = 0;
    raceClock.lastTick = 0;
    raceClock.ticked = false;
    raceClock.remaining = RACE_SECONDS;
    raceClock.cash = 0;
    raceClock.checkpointTally = 0;
}

void resetRaceClock(RaceClock& raceClock) {
    initRaceClock(raceClock);
}

bool secondElapsed(RaceClock& raceClock, uint32_t nowMs, bool slow) {
    const uint32_t t = nowMs;
    raceClock.now = t;
    const uint32_t interval = slow ? 10000u : 1000u;
    // Whole milliseconds, subtracted unsigned: exact after days of uptime and across the 32-bit wrap. The
    // first second goes at once, whatever the clock reads: a race started just after the wrap would
    // otherwise wait for the reading to pass a second and run that much longer.
    if (!raceClock.ticked || t - raceClock.lastTick >= interval) {
        raceClock.ticked = true;
        raceClock.lastTick = t;
        return true;
    }
    return false;
}

void tickRaceClock(RaceClock& raceClock, uint32_t nowMs, bool slow) {
    if (secondElapsed(raceClock, nowMs, slow)) raceClock.remaining -= 1.0f;
}
