// The soft limiter's curve: untouched below the threshold, smooth above it, never at full scale.
#include "audio/soft_limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

TEST(SoftLimiter, SamplesBelowTheThresholdPassExactly) {
    const float cases[] = {
        0.0f, -0.0f, 1e-7f, 0.25f, -0.5f, 0.7f, -0.79f, LIMITER_THRESHOLD, -LIMITER_THRESHOLD};
    for (float s : cases) EXPECT_EQ(softLimitSample(s), s) << s;
    // Every 16-bit step up to the threshold, through the integer path.
    std::vector<int32_t> mixed;
    for (int32_t v = -int32_t(LIMITER_THRESHOLD * 32768); v <= int32_t(LIMITER_THRESHOLD * 32768); ++v)
        mixed.push_back(v);
    std::vector<int16_t> out(mixed.size());
    softLimit(mixed.data(), out.data(), mixed.size());
    for (size_t i = 0; i < mixed.size(); ++i) ASSERT_EQ(out[i], mixed[i]);
}

TEST(SoftLimiter, AboveTheThresholdTheCurveRisesSmoothlyAndStaysUnderTheCeiling) {
    // From just above the threshold to the sum of 32 horns at -6 dBFS, all in phase.
    float previous = LIMITER_THRESHOLD;
    for (float s = LIMITER_THRESHOLD + 0.001f; s < 16.0f; s *= 1.01f) {
        const float out = softLimitSample(s);
        ASSERT_GE(out, previous) << s;  // louder in, never quieter out
        ASSERT_LE(out, s) << s;         // the limiter never adds
        ASSERT_LE(out, LIMITER_CEILING) << s;
        EXPECT_EQ(softLimitSample(-s), -out) << "symmetric at " << s;
        previous = out;
    }
    // No corner at the threshold: just above it the curve still follows the straight line closely.
    EXPECT_NEAR(softLimitSample(LIMITER_THRESHOLD + 0.01f), LIMITER_THRESHOLD + 0.01f, 0.001f);
    // Far above, it has bent well below the input but still rounds off short of full scale.
    EXPECT_LT(softLimitSample(1.0f), 0.95f);
    EXPECT_GT(softLimitSample(1.0f), LIMITER_THRESHOLD);
    EXPECT_LT(LIMITER_CEILING, 32767.0f / 32768.0f);
}

TEST(SoftLimiter, ValuesNoMixShouldMakeAreStillSafe) {
    EXPECT_EQ(softLimitSample(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(softLimitSample(std::numeric_limits<float>::infinity()), LIMITER_CEILING);
    EXPECT_EQ(softLimitSample(-std::numeric_limits<float>::infinity()), -LIMITER_CEILING);
}

TEST(SoftLimiter, InPlaceFloatAndIntegerPathsAgree) {
    // 32 voices at the 16-bit rail summed without clamping, and ordinary samples around them.
    const std::vector<int32_t> mixed = {0, 1000, -30000, 26214, 40000, -40000, 32 * 32767, -32 * 32768};
    std::vector<int16_t> out(mixed.size());
    softLimit(mixed.data(), out.data(), mixed.size());
    std::vector<float> floats;
    for (int32_t v : mixed) floats.push_back(float(v) / 32768.0f);
    softLimit(floats.data(), floats.size());
    for (size_t i = 0; i < mixed.size(); ++i) {
        EXPECT_NEAR(out[i], floats[i] * 32768.0f, 0.5f) << mixed[i];
        EXPECT_LT(std::abs(int(out[i])), 32767) << mixed[i];
    }
    EXPECT_EQ(out[1], 1000);
    EXPECT_EQ(out[3], 26214);   // just under the threshold: untouched
    EXPECT_GT(out[2], -30000);  // over it: bent toward zero
}

}  // namespace
