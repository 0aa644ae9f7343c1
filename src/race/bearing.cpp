// The bearing toward a target and its one shared last result.
#include "race/bearing.h"

#include <cmath>

#include "race/race_world.h"

float bearingTo(RaceWorld& world, float tx, float tz, float px, float pz) {
    float& lastBearing = world.lastBearing;
    const float dx = px - tx;
    const float dz = tz - pz;
    // Level points keep whatever the last caller got: the opponents rely on that.
    if (dz == 0.0f) return lastBearing;
    if (dx > 0.0f) {
        lastBearing = std::atan(dz / dx) * 57.29578f + 90.0f;
    } else if (dx < 0.0f) {
        lastBearing = std::atan(dz / dx) * 57.29578f + 270.0f;
    }
    return lastBearing;
}
