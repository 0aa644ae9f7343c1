// The generator's own random numbers: a fixed start state, so every run writes the same bytes.
#pragma once

#include <cstdint>

class RandomState {
public:
    explicit RandomState(uint32_t state) : state_(state ? state : 1u) {}

    // xorshift32: small, fast and the same on every platform.
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [0, 1).
    float unit() { return float(next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float signedUnit() { return unit() * 2.0f - 1.0f; }

private:
    uint32_t state_;
};
