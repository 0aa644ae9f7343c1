// The opponent drivers: set-up, the pushes between overlapping cars and the pursuit step.
#include "race/opponents.h"

#include <cmath>
#include <cstdio>

#include "race/checkpoints.h"
#include "scene/bearing.h"

OpponentTable opponentTable;

namespace {

struct Driver {
    const char* name;
    float maxSpeed;
};

const Driver DRIVERS[OPPONENT_SLOTS] = {
    {"Zambilo", 750.0f}, {"Pukk", 930.0f},       {"Fendur", 910.0f},
    {"Zembo", 950.0f},   {"Zip Toruk", 1000.0f}, {"Korvandi", 850.0f},
};

}  // namespace

void setupOpponents() {
    opponentTable.count = OPPONENT_SLOTS;
    for (int32_t i = 0; i < OPPONENT_SLOTS; ++i) {
        Opponent& entry = opponentTable.entries[i];
        std::snprintf(entry.name, sizeof entry.name, "Player %d", i + 1);
        setupTaxi(entry.taxi);
        entry.taxi.x += 2.0f * entry.taxi.radius * float(i + 1);
    }
    for (int32_t i = 0; i < OPPONENT_SLOTS; ++i) {
        Opponent& entry = opponentTable.entries[i];
        std::snprintf(entry.name, sizeof entry.name, "%s", DRIVERS[i].name);
        entry.taxi.maxSpeed = DRIVERS[i].maxSpeed;
    }
    opponentTable.entries[0].taxi.keepsSteering = 1;
}

void steerLeft(Taxi& taxi, float dt) {
    if (isMoving(taxi)) taxi.bodyRoll += OPPONENT_ROLL_RATE * dt;
    if (taxi.steer < STEER_LIMIT) {
        taxi.steer += STEER_RATE * dt;
    } else {
        taxi.steer = STEER_LIMIT;
    }
}

void steerRight(Taxi& taxi, float dt) {
    if (isMoving(taxi)) taxi.bodyRoll -= OPPONENT_ROLL_RATE * dt;
    if (taxi.steer > -STEER_LIMIT) {
        taxi.steer -= STEER_RATE * dt;
    } else {
        taxi.steer = -STEER_LIMIT;
    }
}

void steerTowards(Taxi& taxi, float dt, float tx, float tz) {
    taxi.speedX -= OPPONENT_THROTTLE * dt;
    taxi.speedZ -= OPPONENT_THROTTLE * dt;
    const float d = bearingTo(tx, tz, taxi.x, taxi.z) - taxi.heading;
    if (taxi.keepsSteering == 0 && ((d > 0.0f && d < 1.0f) || (d > -1.0f && d < 0.0f))) {
        taxi.steer = 0.0f;
        taxi.bodyRoll = 0.0f;
    }
    // Runs after the on-course snap too, so the car keeps weaving about its course.
    if (d > 0.0f && d < 180.0f) {
        steerLeft(taxi, dt);
    } else if (d > -180.0f && d < 0.0f) {
        steerRight(taxi, dt);
    } else if (d > 180.0f && d < 360.0f) {
        steerRight(taxi, dt);
    } else if (d > -360.0f && d < -180.0f) {
        steerLeft(taxi, dt);
    }
}

static void stopAtOpponentEdges(Taxi& taxi, float dt) {
    // One round of friction and a one-degree nudge per clamped side, so a stuck car turns off the edge.
    if (taxi.x > MAP_MAX_X) {
        taxi.x = MAP_MAX_X;
        applyFriction(taxi, dt);
        taxi.heading += 1.0f;
    }
    if (taxi.x < MAP_MIN_X) {
        taxi.x = MAP_MIN_X;
        applyFriction(taxi, dt);
        taxi.heading += 1.0f;
    }
    if (taxi.z > MAP_MAX_Z) {
        taxi.z = MAP_MAX_Z;
        applyFriction(taxi, dt);
        taxi.heading += 1.0f;
    }
    if (taxi.z < MAP_MIN_Z) {
        taxi.z = MAP_MIN_Z;
        applyFriction(taxi, dt);
        taxi.heading += 1.0f;
    }
}

void stepOpponentTaxi(Taxi& taxi, float dt, float tx, float tz) {
    if (taxi.bodyRoll < taxi.rollMin) taxi.bodyRoll = taxi.rollMin;
    if (taxi.bodyRoll > taxi.rollMax) taxi.bodyRoll = taxi.rollMax;
    if (taxi.y == 0.0f) {
        steerTowards(taxi, dt, tx, tz);
    } else {
        taxi.steer = 0.0f;
    }
    taxi.speed = std::sqrt(taxi.speedX * taxi.speedX + taxi.speedZ * taxi.speedZ);
    clampSpeeds(taxi, -taxi.maxSpeed, taxi.maxSpeed * 10.0f / 17.0f);
    turnTaxi(taxi, dt);
    // Unlike the player's, the drawn heading is not wrapped here.
    taxi.drawHeading = taxi.heading;
    taxi.heading = wrapDegrees(taxi.heading);
    moveTaxi(taxi, dt);
    spinWheels(taxi, dt, OPPONENT_WHEEL_SPIN);
    stopAtOpponentEdges(taxi, dt);
    taxi.speedZ = taxi.speedX;
    fallAndLand(taxi, dt);
}

void stepOpponent(int32_t i, float dt) {
    Taxi& self = opponentTable.entries[i].taxi;
    if (playerTaxi.y == 0.0f) {
        const float d = groundDistance(playerTaxi.x, playerTaxi.z, self.x, self.z);
        if (d < playerTaxi.radius + self.radius) {
            pushAway(playerTaxi, self, dt);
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
                pushAway(other, self, dt);
                applyFriction(other, dt);
            }
        }
    }
    const CheckpointPoint& target = activeCheckpoint();
    stepOpponentTaxi(self, dt, target.x, target.z);
}
