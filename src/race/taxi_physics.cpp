// The car record's start state, the shared motion helpers and the physics step of the player's car.
#include <cmath>

#include "input/input_devices.h"
#include "race/race_trig.h"
#include "race/taxi.h"

Taxi playerTaxi;
float markerSpin;
PushSigns pushSigns;

void setupTaxi(Taxi& target) {
    target.rollMax = 5.0f;
    target.rollMin = -5.0f;
    target.pitchMax = 5.0f;
    target.pitchMin = -5.0f;
    target.x = 0.0f;
    target.y = 0.0f;
    target.z = 30.0f;
    target.speedX = 0.0f;
    target.verticalSpeed = 0.0f;
    target.speedZ = 0.0f;
    target.heading = 0.0f;
    target.drawHeading = 0.0f;
    target.bodyRoll = 0.0f;
    target.bodyPitch = 0.0f;
    target.pitchUpArmed = 1;
    target.pitchDownArmed = 1;
    target.handbrake = 0;
    target.tumbleAngle = 0.0f;
    target.cameraHeight = 0.0f;
    target.steer = 0.0f;
    target.frontWheelSpin = 0.0f;
    target.rearWheelSpin = 0.0f;
    target.speed = 0.0f;
    target.maxSpeed = 750.0f;
    target.radius = 30.0f;
    target.cameraMode = 3;
    target.cameraDistance = 150.0f;
    target.checkpoints = 0;
    target.keepsSteering = 0;
    markerSpin = 0.0f;
}

static float frictionOn(float speed, float dt) {
    const float step = FRICTION * dt;
    if (speed > step) return speed - step;
    if (speed < -step) return speed + step;
    return 0.0f;
}

void applyFriction(Taxi& taxi, float dt) {
    taxi.speedX = frictionOn(taxi.speedX, dt);
    taxi.speedZ = frictionOn(taxi.speedZ, dt);
}

void clampSpeeds(Taxi& taxi, float forwardLimit, float reverseLimit) {
    if (taxi.speedZ > reverseLimit) {
        taxi.speedZ = reverseLimit;
    } else if (taxi.speedZ < forwardLimit) {
        taxi.speedZ = forwardLimit;
    }
    if (taxi.speedX > reverseLimit) {
        taxi.speedX = reverseLimit;
    } else if (taxi.speedX < forwardLimit) {
        taxi.speedX = forwardLimit;
    }
}

void fallAndLand(Taxi& taxi, float dt) {
    taxi.verticalSpeed -= GRAVITY * dt;
    taxi.tumbleAngle = wrapDegrees(taxi.tumbleAngle + TUMBLE_RATE * dt);
    if (taxi.y <= 0.0f) {
        taxi.y = 0.0f;
        taxi.verticalSpeed = 0.0f;
    }
}

void limitPlayerSpeed(Taxi& taxi) {
    clampSpeeds(taxi, -1.5f * taxi.maxSpeed, 0.5f * taxi.maxSpeed);
}

void updatePushSigns(float dx, float dz) {
    if (dx > 0.0f) pushSigns.x = 1.0f;
    if (dx < 0.0f) pushSigns.x = -1.0f;
    if (dz > 0.0f) pushSigns.z = 1.0f;
    if (dz < 0.0f) pushSigns.z = -1.0f;
}

void pushAway(Taxi& mover, const Taxi& other, float dt) {
    updatePushSigns(mover.x - other.x, mover.z - other.z);
    mover.x += std::fabs(mover.speedX) * pushSigns.x * dt;
    mover.z += std::fabs(mover.speedZ) * pushSigns.z * dt;
}

bool isMoving(const Taxi& taxi) {
    return (taxi.speedX > 0.0f && taxi.speedZ > 0.0f) || (taxi.speedX < 0.0f && taxi.speedZ < 0.0f);
}

void turnTaxi(Taxi& taxi, float dt) {
    float k = taxi.speed * TURN_FACTOR;
    if (k > TURN_FACTOR_MAX) k = TURN_FACTOR_MAX;
    if (taxi.speedX > 0.0f && taxi.speedZ > 0.0f) {
        taxi.heading -= taxi.steer * k * dt;
    } else if (taxi.speedX < 0.0f && taxi.speedZ < 0.0f) {
        taxi.heading += taxi.steer * k * dt;
    }
}

float wrapDegrees(float angle) {
    if (angle < 0.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return angle;
}

void moveTaxi(Taxi& taxi, float dt) {
    const float theta = (90.0f - taxi.heading) * DEG_TO_RAD;
    taxi.x += raceCos(theta) * taxi.speedX * dt;
    taxi.y += taxi.verticalSpeed * dt;
    taxi.z += raceSin(theta) * taxi.speedZ * dt;
}

void spinWheels(Taxi& taxi, float dt, float factor) {
    float s = taxi.speed;
    if (s > WHEEL_SPIN_SPEED_CAP) s = WHEEL_SPIN_SPEED_CAP;
    const float spin = s * dt * factor;
    const float threshold = 500.0f * dt;
    bool rolled = false;
    if (taxi.speedX > threshold && taxi.speedZ > threshold) {
        taxi.frontWheelSpin += spin;
        taxi.rearWheelSpin += spin;
        rolled = true;
    }
    if (taxi.speedX < -threshold && taxi.speedZ < -threshold) {
        taxi.frontWheelSpin -= spin;
        taxi.rearWheelSpin -= spin;
        rolled = true;
    }
    if (rolled && taxi.throttleActive == 0 && taxi.frontWheelSpin == 0.0f) {
        taxi.speedX = 0.0f;
        taxi.speedZ = 0.0f;
    }
}

float groundDistance(float ax, float az, float bx, float bz) {
    const float dx = ax - bx;
    const float dz = az - bz;
    return std::sqrt(dx * dx + dz * dz);
}

static bool keyDown(KeyCode code) {
    return inputDevices.keyState(code) != KEY_STATE_UP;
}
static bool keyHeld(KeyCode code) {
    return inputDevices.keyState(code) == KEY_STATE_HELD;
}

static void steerPlayer(Taxi& taxi, float dt) {
    const bool moving = isMoving(taxi);
    if (keyHeld(KEY_ARROW_LEFT) || keyHeld(KEY_A)) {
        if (moving) taxi.bodyRoll += 100.0f * dt;
        // The limit is checked before the step, so steer may pass 60 for one frame.
        if (taxi.steer < STEER_LIMIT) {
            taxi.steer += STEER_RATE * dt;
        } else {
            taxi.steer = STEER_LIMIT;
        }
    } else if (keyHeld(KEY_ARROW_RIGHT) || keyHeld(KEY_D)) {
        if (moving) taxi.bodyRoll -= 100.0f * dt;
        if (taxi.steer > -STEER_LIMIT) {
            taxi.steer -= STEER_RATE * dt;
        } else {
            taxi.steer = -STEER_LIMIT;
        }
    } else {
        if (taxi.bodyRoll > 2.0f) {
            taxi.bodyRoll -= 50.0f * dt;
        } else if (taxi.bodyRoll < -2.0f) {
            taxi.bodyRoll += 50.0f * dt;
        } else {
            taxi.bodyRoll = 0.0f;
        }
        // A car at rest keeps its wheels turned.
        if (moving) {
            if (taxi.steer < -3.0f) {
                taxi.steer += 500.0f * dt;
            } else if (taxi.steer > 3.0f) {
                taxi.steer -= 500.0f * dt;
            } else {
                taxi.steer = 0.0f;
            }
        }
    }
    if (taxi.bodyRoll > taxi.rollMax) taxi.bodyRoll = taxi.rollMax;
    if (taxi.bodyRoll < taxi.rollMin) taxi.bodyRoll = taxi.rollMin;
}

static void throttlePlayer(Taxi& taxi, float dt) {
    const float push = 300.0f * dt;
    if (keyDown(KEY_ARROW_UP) || keyDown(KEY_W)) {
        taxi.throttleActive = 1;
        if (taxi.pitchUpArmed) {
            taxi.bodyPitch += 50.0f * dt;
        } else if (taxi.bodyPitch > 0.0f) {
            taxi.bodyPitch -= 10.0f * dt;
        } else {
            taxi.bodyPitch = 0.0f;
        }
        taxi.speedX -= push;
        taxi.speedZ -= push;
    } else if (keyDown(KEY_ARROW_DOWN) || keyDown(KEY_S)) {
        taxi.throttleActive = 1;
        if (taxi.pitchDownArmed) {
            taxi.bodyPitch -= 50.0f * dt;
        } else if (taxi.bodyPitch < 0.0f) {
            taxi.bodyPitch += 10.0f * dt;
        } else {
            taxi.bodyPitch = 0.0f;
        }
        taxi.speedX += push;
        taxi.speedZ += push;
    } else {
        taxi.throttleActive = 0;
        taxi.pitchUpArmed = 1;
        taxi.pitchDownArmed = 1;
        if (taxi.bodyPitch > 2.0f) {
            taxi.bodyPitch -= 50.0f * dt;
        } else if (taxi.bodyPitch < -2.0f) {
            taxi.bodyPitch += 50.0f * dt;
        } else {
            taxi.bodyPitch = 0.0f;
        }
        applyFriction(taxi, dt);
    }
}

static void applyHandbrake(Taxi& taxi, float dt) {
    if (!keyDown(KEY_SPACE)) {
        taxi.handbrake = 0;
        return;
    }
    taxi.handbrake = 1;
    const float band = 300.0f * dt;
    const float brake = 1000.0f * dt;
    if (taxi.speedX < -band || taxi.speedZ < -band) {
        taxi.speedX += brake;
        taxi.speedZ += brake;
    } else if (taxi.speedX > band && taxi.speedZ > band) {
        taxi.speedX -= brake;
        taxi.speedZ -= brake;
    } else {
        taxi.speedX = 0.0f;
        taxi.speedZ = 0.0f;
    }
}

static void limitPitch(Taxi& taxi) {
    if (taxi.bodyPitch > taxi.pitchMax) {
        taxi.bodyPitch = taxi.pitchMax;
        taxi.pitchUpArmed = 0;
    }
    if (taxi.bodyPitch < taxi.pitchMin) {
        taxi.bodyPitch = taxi.pitchMin;
        taxi.pitchDownArmed = 0;
    }
}

static void stopAtPlayerEdges(Taxi& taxi, float dt) {
    // Each clamped coordinate costs two rounds of friction; the other one keeps moving.
    if (taxi.x > MAP_MAX_X) {
        taxi.x = MAP_MAX_X;
        applyFriction(taxi, dt);
        applyFriction(taxi, dt);
    }
    if (taxi.x < MAP_MIN_X) {
        taxi.x = MAP_MIN_X;
        applyFriction(taxi, dt);
        applyFriction(taxi, dt);
    }
    if (taxi.z > MAP_MAX_Z) {
        taxi.z = MAP_MAX_Z;
        applyFriction(taxi, dt);
        applyFriction(taxi, dt);
    }
    if (taxi.z < MAP_MIN_Z) {
        taxi.z = MAP_MIN_Z;
        applyFriction(taxi, dt);
        applyFriction(taxi, dt);
    }
}

void stepPlayerTaxi(Taxi& taxi, float dt) {
    if (taxi.y != 0.0f) {
        taxi.steer = 0.0f;
    } else {
        steerPlayer(taxi, dt);
        throttlePlayer(taxi, dt);
    }
    // Taken before the handbrake and the limit change the speeds: the turn, the wheels and the
    // speedometer all use it.
    taxi.speed = std::sqrt(taxi.speedX * taxi.speedX + taxi.speedZ * taxi.speedZ);
    applyHandbrake(taxi, dt);
    limitPitch(taxi);
    limitPlayerSpeed(taxi);
    turnTaxi(taxi, dt);
    taxi.drawHeading = taxi.heading;
    taxi.heading = wrapDegrees(taxi.heading);
    taxi.drawHeading = wrapDegrees(taxi.drawHeading);
    moveTaxi(taxi, dt);
    spinWheels(taxi, dt, 3.0f);
    stopAtPlayerEdges(taxi, dt);
    taxi.speedZ = taxi.speedX;
    fallAndLand(taxi, dt);
}
