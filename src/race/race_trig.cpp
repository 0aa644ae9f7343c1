// Our own sine and cosine: reduction by pi/2 and Taylor series in double precision, rounded once to float.
// Only exactly rounded operations (+, -, *, floor) are used, so every IEEE system gives the same bits.
#include "race/race_trig.h"

#include <cmath>

namespace {
constexpr double TWO_OVER_PI = 0.63661977236758134308;
// pi/2 split in two, so that k * PIO2_HI is exact for the quadrant counts a race meets.
constexpr double PIO2_HI = 1.57079632673412561417;
constexpr double PIO2_LO = 6.07710050650619224932e-11;

// sin and cos of r, |r| <= pi/4: the series' next terms are below 1e-17.
double sinSeries(double r) {
    const double r2 = r * r;
    double p = -1.0 / 1307674368000.0;  // -1/15!
    p = p * r2 + 1.0 / 6227020800.0;
    p = p * r2 - 1.0 / 39916800.0;
    p = p * r2 + 1.0 / 362880.0;
    p = p * r2 - 1.0 / 5040.0;
    p = p * r2 + 1.0 / 120.0;
    p = p * r2 - 1.0 / 6.0;
    return r + r * r2 * p;
}

double cosSeries(double r) {
    const double r2 = r * r;
    double p = 1.0 / 20922789888000.0;  // 1/16!
    p = p * r2 - 1.0 / 87178291200.0;
    p = p * r2 + 1.0 / 479001600.0;
    p = p * r2 - 1.0 / 3628800.0;
    p = p * r2 + 1.0 / 40320.0;
    p = p * r2 - 1.0 / 720.0;
    p = p * r2 + 1.0 / 24.0;
    p = p * r2 - 0.5;
    return 1.0 + r2 * p;
}

// sin (quarterTurns 0) or cos (quarterTurns 1) of x.
float evaluate(float radians, long quarterTurns) {
    const double x = radians;
    const double k = std::floor(x * TWO_OVER_PI + 0.5);
    const double r = (x - k * PIO2_HI) - k * PIO2_LO;
    const long quadrant = ((long(k) + quarterTurns) % 4 + 4) % 4;
    switch (quadrant) {
        case 0:
            return float(sinSeries(r));
        case 1:
            return float(cosSeries(r));
        case 2:
            return float(-sinSeries(r));
        default:
            return float(-cosSeries(r));
    }
}
}  // namespace

float raceSin(float radians) {
    return evaluate(radians, 0);
}

float raceCos(float radians) {
    return evaluate(radians, 1);
}
