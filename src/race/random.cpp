// The game's one random generator: a linear congruential step over a 32-bit state.
#include "race/random.h"

#include "race/race_world.h"

int32_t nextRandom(RaceWorld& world) {
    uint32_t& randomState = world.randomState;
    // Unsigned arithmetic wraps modulo 2^32, which is the step the sequence relies on.
    randomState = randomState * 214013u + 2531011u;
    return int32_t((randomState >> 16) & 0x7FFFu);
}
