// The limiter: untouched while the peaks stay under the threshold, held at it above, and back to
// untouched once a loud stretch has passed.
#include "audio/soft_limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int RATE = 44100;

// Stereo frames of a sine of the given amplitude, the right channel a little quieter.
std::vector<float> tone(float amplitude, int frames, float hz = 440.0f) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        const float s = amplitude * std::sin(2.0f * float(M_PI) * hz * float(i) / RATE);
        out.push_back(s);
        out.push_back(0.9f * s);
    }
    return out;
}

float peakOf(const std::vector<float>& samples, size_t from = 0) {
    float peak = 0;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

TEST(SoftLimiter, SamplesUnderTheThresholdPassExactly) {
    SoftLimiter limiter(RATE);
    std::vector<float> samples = tone(LIMITER_THRESHOLD, RATE / 10);
    const std::vector<float> before = samples;
    limiter.process(samples.data(), samples.size() / 2);
    EXPECT_EQ(samples, before);
    // Every 16-bit step up to the threshold, through the integer path, in both channels.
    std::vector<int32_t> mixed;
    for (int32_t v = -int32_t(LIMITER_THRESHOLD * 32768); v <= int32_t(LIMITER_THRESHOLD * 32768); ++v) {
        mixed.push_back(v);
        mixed.push_back(-v);
    }
    std::vector<int16_t> out(mixed.size());
    SoftLimiter(RATE).process(mixed.data(), out.data(), mixed.size() / 2);
    for (size_t i = 0; i < mixed.size(); ++i) ASSERT_EQ(out[i], mixed[i]);
}

TEST(SoftLimiter, LoudSumsAreScaledToTheThresholdNotCutFlat) {
    struct Case {
        float amplitude;  // of the sum reaching the limiter; 16 is 32 horns at -6 dBFS in phase
    };
    for (Case c : {Case{0.9f}, Case{1.5f}, Case{4.0f}, Case{16.0f}}) {
        SCOPED_TRACE(c.amplitude);
        SoftLimiter limiter(RATE);
        std::vector<float> samples = tone(c.amplitude, RATE / 5);
        const std::vector<float> before = samples;
        limiter.process(samples.data(), samples.size() / 2);
        EXPECT_LE(peakOf(samples), LIMITER_THRESHOLD);
        // Once the first peak has set the gain, the wave keeps its shape: every sample is the input
        // times one slowly moving gain, so the ratio of neighbouring frames' gains stays near 1.
        const size_t settled = 2 * RATE / 440;
        float lastGain = 0;
        for (size_t i = settled; i < samples.size(); i += 2) {
            if (std::fabs(before[i]) < 0.1f * c.amplitude) continue;
            const float gain = samples[i] / before[i];
            EXPECT_NEAR(samples[i + 1], before[i + 1] * gain, 1e-5f);  // both channels alike
            if (lastGain > 0) {
                ASSERT_NEAR(gain / lastGain, 1.0f, 0.01f) << "frame " << i / 2;
            }
            lastGain = gain;
        }
        // The loud part sits at the threshold, not far under it.
        EXPECT_GT(peakOf(samples, settled), 0.95f * LIMITER_THRESHOLD);
    }
}

TEST(SoftLimiter, AfterALoudStretchTheGainComesBackAndQuietSoundPassesAgain) {
    SoftLimiter limiter(RATE);
    std::vector<float> loud = tone(4.0f, RATE / 10);
    limiter.process(loud.data(), loud.size() / 2);
    // Right after, a quiet tone is still turned down ...
    std::vector<float> quiet = tone(0.5f, RATE / 20);
    const std::vector<float> original = quiet;
    limiter.process(quiet.data(), quiet.size() / 2);
    EXPECT_LT(peakOf(quiet, 0), 0.5f * 0.5f);
    // ... and once the held peak has fallen under the threshold (a few release times), untouched.
    std::vector<float> later = tone(0.5f, RATE);
    limiter.process(later.data(), later.size() / 2);
    const std::vector<float> expected = tone(0.5f, RATE);
    const size_t recovered = size_t(2 * 0.5f * RATE);  // the second half of that second
    for (size_t i = recovered; i < later.size(); ++i) ASSERT_EQ(later[i], expected[i]) << i;
}

TEST(SoftLimiter, ValuesNoMixShouldMakeComeOutSafe) {
    SoftLimiter limiter(RATE);
    float samples[] = {std::numeric_limits<float>::quiet_NaN(),
                       0.5f,
                       std::numeric_limits<float>::infinity(),
                       -0.25f,
                       0.5f,
                       0.5f};
    limiter.process(samples, 3);
    const float expected[] = {0.0f, 0.5f, 0.0f, -0.25f, 0.5f, 0.5f};  // as silence, the rest untouched
    for (int i = 0; i < 6; ++i) EXPECT_EQ(samples[i], expected[i]) << i;
    // 32 voices at the 16-bit rail, through the integer path: under the rail.
    const int32_t mixed[] = {32 * 32767, -32 * 32768};
    int16_t out[2];
    SoftLimiter(RATE).process(mixed, out, 1);
    EXPECT_LE(std::abs(int(out[0])), int(LIMITER_THRESHOLD * 32768) + 1);
    EXPECT_LE(std::abs(int(out[1])), int(LIMITER_THRESHOLD * 32768) + 1);
}

}  // namespace
