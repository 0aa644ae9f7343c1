// The opponent drivers: set-up, the pushes between overlapping cars and the pursuit step.
#include "race/opponents.h"

#include <cmath>
#include <cstdio>

#include "race/bearing.h"
#include "race/race_world.h"

namespace {

// Driver names by opponent entry, in the same order as OPPONENT_MAX_SPEEDS; setupOpponents copies
// entry i's name from index i.
const char* const DRIVER_NAMES[OPPONENT_SLOTS] = {"Zambilo", "Pukk",      "Fendur",
                                                  "Zembo",   "Zip Toruk", "Korvandi"};

}  // namespace

// Runs two passes. The first resets each car with setupTaxi, which also zeroes the world's
// markerSpin each time. The second sets the real names and speed limits. The speed limits must
// come after setupTaxi, because setupTaxi writes START_MAX_SPEED into maxSpeed.
void setupOpponents(RaceWorld& world) {
    OpponentTable& opponentTable = world.opponentTable;
    opponentTable.count = OPPONENT_SLOTS;
    for (int32_t i = 0; i < OPPONENT_SLOTS; ++i) {
        Opponent& entry = opponentTable.entries[i];
        std::snprintf(entry.name, sizeof entry.name, "Player %d", i + 1);
        setupTaxi(world, entry.taxi);
        // Lines the cars up along x, one diameter apart. With radius 30, entry 0 starts at x 60
        // and entry 5 at x 360. The player is at x 0, so each neighbour's distance equals the sum
        // of the radii, and the strict overlap test in stepOpponent pushes nobody at the start.
        entry.taxi.x += 2.0f * entry.taxi.radius * float(i + 1);
    }
    for (int32_t i = 0; i < OPPONENT_SLOTS; ++i) {
        Opponent& entry = opponentTable.entries[i];
        std::snprintf(entry.name, sizeof entry.name, "%s", DRIVER_NAMES[i]);
        entry.taxi.maxSpeed = OPPONENT_MAX_SPEEDS[i];
    }
    // setupTaxi cleared keepsSteering on every entry, so after this only entry 0 skips the
    // on-course snap in steerTowards.
    opponentTable.entries[0].taxi.keepsSteering = 1;
}

// The throttle is always full: both speeds fall by 150·dt, and negative is forward. The sign and
// size of d pick the shorter way round. For example, a bearing of 10 against a heading of 350
// gives d = -340, which steers left and raises the heading through 360 to 10. A d of exactly 0,
// ±180 or ±360 matches no branch and leaves the steering as it was.
void steerTowards(RaceWorld& world, Taxi& taxi, float dt, float tx, float tz) {
    taxi.speedX -= OPPONENT_TUNING.acceleration * dt;
    taxi.speedZ -= OPPONENT_TUNING.acceleration * dt;
    const float d = bearingTo(world, tx, tz, taxi.x, taxi.z) - taxi.heading;
    // A d of exactly 0 falls outside both halves, so it never counts as on course.
    const bool onCourse = (d > 0.0f && d < ON_COURSE_BAND) || (d > -ON_COURSE_BAND && d < 0.0f);
    if (taxi.keepsSteering == 0 && onCourse) {
        taxi.steer = 0.0f;
        taxi.bodyRoll = 0.0f;
    }
    // Runs after the on-course snap too, so the car keeps weaving about its course.
    if (d > 0.0f && d < 180.0f) {
        steerLeft(taxi, dt, OPPONENT_TUNING);
    } else if (d > -180.0f && d < 0.0f) {
        steerRight(taxi, dt, OPPONENT_TUNING);
    } else if (d > 180.0f && d < 360.0f) {
        steerRight(taxi, dt, OPPONENT_TUNING);
    } else if (d > -360.0f && d < -180.0f) {
        steerLeft(taxi, dt, OPPONENT_TUNING);
    }
}

// The body roll is clamped here, before this step's steering. A roll that steerLeft or steerRight
// pushes past its limit therefore stays there until the next call. An airborne car gets no
// throttle and no steering.
void stepOpponentTaxi(RaceWorld& world, Taxi& taxi, float dt, float tx, float tz) {
    if (taxi.bodyRoll < taxi.rollMin) taxi.bodyRoll = taxi.rollMin;
    if (taxi.bodyRoll > taxi.rollMax) taxi.bodyRoll = taxi.rollMax;
    if (taxi.y == 0.0f) {
        steerTowards(world, taxi, dt, tx, tz);
    } else {
        taxi.steer = 0.0f;
    }
    // Taken before the clamp, so turnTaxi and spinWheels see the unclamped magnitude.
    taxi.speed = std::sqrt(taxi.speedX * taxi.speedX + taxi.speedZ * taxi.speedZ);
    // The forward limit is -maxSpeed and the reverse limit is maxSpeed·10/17. For example,
    // maxSpeed 850 gives 500 in reverse.
    clampSpeeds(taxi, -taxi.maxSpeed,
                taxi.maxSpeed * OPPONENT_REVERSE_NUMERATOR / OPPONENT_REVERSE_DENOMINATOR);
    finishCarStep(taxi, dt, OPPONENT_TUNING);
}

// Opponent i acts only as the obstacle. The player and each other opponent it overlaps on the
// ground are moved away by their own speeds and lose one round of friction. Only then does
// opponent i drive.
void stepOpponent(RaceWorld& world, int32_t i, float dt) {
    OpponentTable& opponentTable = world.opponentTable;
    Taxi& playerTaxi = world.playerTaxi;
    Taxi& self = opponentTable.entries[i].taxi;
    // The overlap with the player is tested only while the player is on the ground; opponent i's
    // own height does not matter for this test.
    if (playerTaxi.y == 0.0f) {
        const float d = groundDistance(playerTaxi.x, playerTaxi.z, self.x, self.z);
        if (d < playerTaxi.radius + self.radius) {
            pushAway(world, playerTaxi, self, dt);
            applyFriction(playerTaxi, dt);
        }
    }
    // Opponent i pushes the others by their own speeds and never moves itself here.
    if (self.y == 0.0f) {
        for (int32_t j = 0; j < opponentTable.count; ++j) {
            if (j == i) continue;
            Taxi& other = opponentTable.entries[j].taxi;
            const float d = groundDistance(self.x, self.z, other.x, other.z);
            if (d < other.radius + self.radius) {
                pushAway(world, other, self, dt);
                applyFriction(other, dt);
            }
        }
    }
    // Every opponent chases the same active checkpoint as the player.
    const CheckpointPoint& target = activeCheckpoint(world);
    stepOpponentTaxi(world, self, dt, target.x, target.z);
}
