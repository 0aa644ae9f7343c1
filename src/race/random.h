// The game's one random generator, shared by the mines and the checkpoint choice.
#pragma once

#include <cstdint>

// The generator's random state: 1 at load and never reset, so every run sees the same sequence.
extern uint32_t randomState;

// Advances the random state and returns an integer from 0 to 32767.
int32_t nextRandom();
