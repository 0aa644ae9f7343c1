// The race clock's tick: whole seconds of real time, one in ten while the race runs in slow motion.
#include "race/race_clock.h"

#include "platform/platform.h"

void initRaceClock(RaceClock& raceClock) {
    raceClock.now = 0;
    raceClock.lastTick = 0;
    raceClock.remaining = RACE_SECONDS;
    raceClock.cash = 0;
    raceClock.checkpointTally = 0;
}

void resetRaceClock(RaceClock& raceClock) {
    initRaceClock(raceClock);
}

bool secondElapsed(RaceClock& raceClock, bool slow) {
    const uint32_t t = platformMilliseconds();
    raceClock.now = t;
    const uint32_t interval = slow ? 10000u : 1000u;
    // Whole milliseconds, subtracted unsigned: exact after days of uptime and across the 32-bit wrap.
    if (t - raceClock.lastTick >= interval) {
        raceClock.lastTick = t;
        return true;
    }
    return false;
}

void tickRaceClock(RaceClock& raceClock, bool slow) {
    if (secondElapsed(raceClock, slow)) raceClock.remaining -= 1.0f;
}
