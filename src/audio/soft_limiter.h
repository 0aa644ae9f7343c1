// The limiter on the game's mixed output: plain arithmetic, shared by every sound backend.
#pragma once

#include <cstddef>
#include <cstdint>

// A peak limiter for interleaved stereo, full scale 1.0. While the recent peak stays at or below the
// threshold it passes every sample untouched, so the music alone, whose peaks lie below it, goes out
// exactly as mixed. A louder peak (a pile of layered horns) turns the gain down at once, just far
// enough to hold it at the threshold, and the gain then comes back smoothly over the release time.
// Whole waves are scaled, never cut flat, and no sample comes out above the threshold.
constexpr float LIMITER_THRESHOLD = 0.8f;         // about -1.9 dBFS
constexpr float LIMITER_RELEASE_SECONDS = 0.08f;  // the held peak falls by e in this time

class SoftLimiter {
public:
    explicit SoftLimiter(int sampleRate);
    // In place, over `frames` stereo frames of floats (SDL2_mixer's float mix: sums are not clamped).
    void process(float* samples, size_t frames);
    // 16-bit voices summed without clamping into 32 bits, limited into 16-bit samples: for a backend
    // that mixes its own channels.
    void process(const int32_t* mixed, int16_t* out, size_t frames);

private:
    // The gain for one frame, from the larger magnitude of its two samples.
    float gainFor(float left, float right);
    float release;  // the held peak's factor per frame
    float peak;     // the recent peak, falling back at the release rate
};
