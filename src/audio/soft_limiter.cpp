// The limiter's curve: the identity up to the threshold, then a tanh knee that meets it with the same
// slope, so there is no corner to hear, and levels off at full scale.
#include "audio/soft_limiter.h"

#include <cmath>

float softLimitSample(float x) {
    float magnitude = std::fabs(x);
    if (magnitude <= SOFT_LIMIT_THRESHOLD) return x;
    const float room = 1.0f - SOFT_LIMIT_THRESHOLD;
    float bent = SOFT_LIMIT_THRESHOLD + room * std::tanh((magnitude - SOFT_LIMIT_THRESHOLD) / room);
    return x < 0 ? -bent : bent;
}

void softLimit(float* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) samples[i] = softLimitSample(samples[i]);
}
