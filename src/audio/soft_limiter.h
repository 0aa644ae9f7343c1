// The soft limiter on the final mix: sound below the threshold passes unchanged, louder sound bends
// smoothly toward full scale and never passes it.
#pragma once

#include <cstddef>

// Full scale is 1.0. Just above the loudest the music itself goes, so the music alone is untouched.
constexpr float SOFT_LIMIT_THRESHOLD = 0.9f;

// One sample through the limiter's curve.
float softLimitSample(float x);
// Every sample of a block, in place.
void softLimit(float* samples, size_t count);
