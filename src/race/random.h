// The game's one random generator, shared by the mines and the checkpoint choice.
#pragma once

#include <cstdint>

struct RaceWorld;

// Advances the world's random state and returns an integer from 0 to 32767.
int32_t nextRandom(RaceWorld& world);
