// The limiter's held peak and gain.
#include "audio/soft_limiter.h"

#include <algorithm>
#include <cmath>

SoftLimiter::SoftLimiter(int sampleRate)
    : release(std::exp(-1.0f / (LIMITER_RELEASE_SECONDS * float(std::max(sampleRate, 1))))), peak(0.0f) {}

float SoftLimiter::gainFor(float left, float right) {
    peak = std::max({std::fabs(left), std::fabs(right), peak * release});
    return peak > LIMITER_THRESHOLD ? LIMITER_THRESHOLD / peak : 1.0f;
}

namespace {

// A value no mix should make (NaN, infinity) is no sound at all.
float finite(float sample) {
    return std::isfinite(sample) ? sample : 0.0f;
}

// The gain times the held peak is the threshold; rounding may leave one step above it.
float scaled(float sample, float gain) {
    return std::clamp(sample * gain, -LIMITER_THRESHOLD, LIMITER_THRESHOLD);
}

}  // namespace

void SoftLimiter::process(float* samples, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        float* frame = samples + 2 * i;
        frame[0] = finite(frame[0]);
        frame[1] = finite(frame[1]);
        const float gain = gainFor(frame[0], frame[1]);
        // Below the threshold the gain is exactly 1 and the samples are left as they came.
        if (gain < 1.0f) {
            frame[0] = scaled(frame[0], gain);
            frame[1] = scaled(frame[1], gain);
        }
    }
}

void SoftLimiter::process(const int32_t* mixed, int16_t* out, size_t frames) {
    constexpr float FULL_SCALE = 32768.0f;
    for (size_t i = 0; i < frames; ++i) {
        const float left = float(mixed[2 * i]) / FULL_SCALE, right = float(mixed[2 * i + 1]) / FULL_SCALE;
        const float gain = gainFor(left, right);
        out[2 * i] = int16_t(std::lrint(scaled(left, gain) * FULL_SCALE));
        out[2 * i + 1] = int16_t(std::lrint(scaled(right, gain) * FULL_SCALE));
    }
}
