// The soft limiter on the game's mixed output: plain arithmetic, shared by every sound backend.
#pragma once

#include <cstddef>
#include <cstdint>

// Below the threshold a sample passes untouched; above it the curve bends smoothly toward the
// ceiling and never reaches it, so a pile of layered horns is rounded off instead of clipped flat.
// Full scale is 1.0. The music's own peaks lie below the threshold, so alone it passes unchanged.
constexpr float LIMITER_THRESHOLD = 0.8f;  // about -1.9 dBFS
constexpr float LIMITER_CEILING = 0.97f;   // about -0.26 dBFS, short of the 16-bit rail

// One sample of any size (a sum of voices may lie far beyond full scale); NaN comes out as 0.
float softLimitSample(float sample);
// In place, over interleaved float samples (SDL2_mixer's float mix: sums are not clamped).
void softLimit(float* samples, size_t count);
// 16-bit voices summed without clamping into 32 bits, limited into 16-bit output samples: for a
// backend that mixes its own channels.
void softLimit(const int32_t* mixed, int16_t* out, size_t count);
