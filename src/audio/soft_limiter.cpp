// The soft limiter's curve: identity up to the threshold, then a tanh knee toward the ceiling.
#include "audio/soft_limiter.h"

#include <cmath>

float softLimitSample(float sample) {
    if (std::isnan(sample)) return 0.0f;
    const float magnitude = std::fabs(sample);
    if (magnitude <= LIMITER_THRESHOLD) return sample;
    // The knee starts with slope 1, so the bend has no corner where it leaves the straight line.
    const float room = LIMITER_CEILING - LIMITER_THRESHOLD;
    const float bent = LIMITER_THRESHOLD + room * std::tanh((magnitude - LIMITER_THRESHOLD) / room);
    return std::copysign(bent, sample);
}

void softLimit(float* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) samples[i] = softLimitSample(samples[i]);
}

void softLimit(const int32_t* mixed, int16_t* out, size_t count) {
    constexpr float FULL_SCALE = 32768.0f;
    for (size_t i = 0; i < count; ++i) {
        // Below the threshold the value is an exact 16-bit sample already; it goes out as it came.
        const float limited = softLimitSample(float(mixed[i]) / FULL_SCALE);
        out[i] = int16_t(std::lrint(limited * FULL_SCALE));
    }
}
