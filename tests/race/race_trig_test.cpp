// The simulation's own sine and cosine: as exact as the C library's, over every angle a race meets.
#include "race/race_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

namespace {
// Distance in float steps between two values of the same sign.
int ulps(float a, float b) {
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    return std::abs(ia - ib);
}
}  // namespace

TEST(RaceTrig, WithinOneFloatStepOfTheExactValueOverEveryRaceAngle) {
    // Headings run 0..360 degrees, and (90 - heading) in radians is what the physics asks for; wider
    // angles cover a heading that wandered before it was wrapped.
    int worst = 0;
    for (float deg = -1500.0f; deg <= 1500.0f; deg += 0.37f) {
        const float rad = deg * 0.017453292f;
        const double exactSin = std::sin(double(rad)), exactCos = std::cos(double(rad));
        for (auto [ours, exact] :
             {std::pair<float, double>{raceSin(rad), exactSin}, {raceCos(rad), exactCos}}) {
            if (std::fabs(exact) < 1e-6) {
                EXPECT_NEAR(ours, exact, 1e-7) << deg;
                continue;
            }
            const int d = ulps(ours, float(exact));
            worst = std::max(worst, d);
            EXPECT_LE(d, 1) << deg << " degrees: " << ours << " against " << exact;
        }
    }
    RecordProperty("worst_ulps", worst);
}

TEST(RaceTrig, ExactWhereTheAnswerIsExact) {
    EXPECT_EQ(raceSin(0.0f), 0.0f);
    EXPECT_EQ(raceCos(0.0f), 1.0f);
    EXPECT_EQ(raceSin(-0.0f), 0.0f);
    // Odd and even: the reduction is symmetric, so a mirrored heading moves a car mirrored.
    for (float rad : {0.1f, 1.0f, 2.5f, 3.14159f, 10.0f, 100.0f}) {
        EXPECT_EQ(raceSin(-rad), -raceSin(rad)) << rad;
        EXPECT_EQ(raceCos(-rad), raceCos(rad)) << rad;
    }
}
