// The car record's start state, the shared motion helpers and the physics step of the player's car.
#include <cmath>

#include "race/race_trig.h"
#include "race/race_world.h"

// Puts the car at (0, 0, 30), standing still and facing -z, with both pitch directions armed.
// Every field but throttleActive is reset, and the shared markerSpin is zeroed on each call.
void setupTaxi(RaceWorld& world, Taxi& target) {
    target.rollMax = START_ROLL_LIMIT;
    target.rollMin = -START_ROLL_LIMIT;
    target.pitchMax = START_PITCH_LIMIT;
    target.pitchMin = -START_PITCH_LIMIT;
    target.x = 0.0f;
    target.y = 0.0f;
    target.z = START_Z;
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
    target.maxSpeed = START_MAX_SPEED;
    target.radius = CAR_RADIUS;
    target.cameraMode = START_CAMERA_MODE;
    target.cameraDistance = START_CAMERA_DISTANCE;
    target.checkpoints = 0;
    target.keepsSteering = 0;
    world.markerSpin = 0.0f;
}

// Moves a speed toward 0 by 200·dt and stops at 0 rather than crossing it. For example, with dt
// 0.02 the step is 4, so -10 becomes -6 and 3 becomes 0.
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

// forwardLimit is the negative bound and reverseLimit the positive one. Each axis is clamped on
// its own, so the two speeds may end up different until finishCarStep makes them equal.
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

// Runs after moveTaxi, so this frame's gravity shows only in the next move. Landing snaps y to
// exactly 0, which is the value every on-ground test compares against. The tumble angle advances
// even on the ground.
void fallAndLand(Taxi& taxi, float dt) {
    taxi.verticalSpeed -= GRAVITY * dt;
    taxi.tumbleAngle = wrapDegrees(taxi.tumbleAngle + TUMBLE_RATE * dt);
    if (taxi.y <= 0.0f) {
        taxi.y = 0.0f;
        taxi.verticalSpeed = 0.0f;
    }
}

// For example, maxSpeed 750 gives speeds held within [-1125, 375].
void limitPlayerSpeed(Taxi& taxi) {
    clampSpeeds(taxi, -PLAYER_FORWARD_LIMIT * taxi.maxSpeed, PLAYER_REVERSE_LIMIT * taxi.maxSpeed);
}

void updatePushSigns(RaceWorld& world, float dx, float dz) {
    PushSigns& pushSigns = world.pushSigns;
    if (dx > 0.0f) pushSigns.x = 1.0f;
    if (dx < 0.0f) pushSigns.x = -1.0f;
    if (dz > 0.0f) pushSigns.z = 1.0f;
    if (dz < 0.0f) pushSigns.z = -1.0f;
}

// The push along each axis is |speed|·sign·dt, so a mover with zero speed stays put whatever the
// overlap. For example, speedX -500 with dt 0.02 and mover.x > other.x moves the mover +10 along
// x. The signs are shared world state, so equal coordinates reuse the last pair's direction.
void pushAway(RaceWorld& world, Taxi& mover, const Taxi& other, float dt) {
    updatePushSigns(world, mover.x - other.x, mover.z - other.z);
    const PushSigns& pushSigns = world.pushSigns;
    mover.x += std::fabs(mover.speedX) * pushSigns.x * dt;
    mover.z += std::fabs(mover.speedZ) * pushSigns.z * dt;
}

// Both speeds must share a sign; one speed at 0 counts as not moving.
bool isMoving(const Taxi& taxi) {
    return (taxi.speedX > 0.0f && taxi.speedZ > 0.0f) || (taxi.speedX < 0.0f && taxi.speedZ < 0.0f);
}

// The factor is speed·0.0025, capped at 2 from speed 800 on. For example, going forward at speed
// 400 with steer 60 and dt 0.02 adds 1.2 degrees to the heading. Speeds of mixed sign do not turn
// the car.
void turnTaxi(Taxi& taxi, float dt) {
    float k = taxi.speed * TURN_FACTOR;
    if (k > TURN_FACTOR_MAX) k = TURN_FACTOR_MAX;
    if (taxi.speedX > 0.0f && taxi.speedZ > 0.0f) {
        taxi.heading -= taxi.steer * k * dt;
    } else if (taxi.speedX < 0.0f && taxi.speedZ < 0.0f) {
        taxi.heading += taxi.steer * k * dt;
    }
}

// Applies a single correction each way, so only inputs within (-360, 720) come out inside [0,
// 360]. 0 and 360 themselves are kept.
float wrapDegrees(float angle) {
    if (angle < 0.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return angle;
}

// Heading 0 gives theta 90°, so only z moves: by speedZ·dt, toward -z when going forward. Heading
// 90 gives theta 0, so only x moves. raceCos and raceSin keep the result bit-identical across
// systems.
void moveTaxi(Taxi& taxi, float dt) {
    const float theta = (90.0f - taxi.heading) * DEG_TO_RAD;
    taxi.x += raceCos(theta) * taxi.speedX * dt;
    taxi.y += taxi.verticalSpeed * dt;
    taxi.z += raceSin(theta) * taxi.speedZ * dt;
}

// The wheels roll only when both speeds are beyond 500·dt; with dt 0.02 that is 10. Forward
// (negative) speeds turn the wheels backwards in degrees.
void spinWheels(Taxi& taxi, float dt, float factor) {
    float s = taxi.speed;
    if (s > WHEEL_SPIN_SPEED_CAP) s = WHEEL_SPIN_SPEED_CAP;
    const float spin = s * dt * factor;
    const float threshold = WHEEL_SPIN_THRESHOLD * dt;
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
    // The stop needs the front wheel's unbounded angle to land exactly on 0.0f.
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

void steerLeft(Taxi& taxi, float dt, const CarTuning& tuning) {
    if (isMoving(taxi)) taxi.bodyRoll += tuning.rollRate * dt;
    // The limit is checked before the step, so steer may pass 60 for one frame.
    if (taxi.steer < STEER_LIMIT) {
        // For example, steer 58 with dt 0.02 becomes 64 here, and the next call sets it to 60.
        taxi.steer += STEER_RATE * dt;
    } else {
        taxi.steer = STEER_LIMIT;
    }
}

void steerRight(Taxi& taxi, float dt, const CarTuning& tuning) {
    if (isMoving(taxi)) taxi.bodyRoll -= tuning.rollRate * dt;
    if (taxi.steer > -STEER_LIMIT) {
        taxi.steer -= STEER_RATE * dt;
    } else {
        taxi.steer = -STEER_LIMIT;
    }
}

// Each side is tested on its own, so a car in a corner is held twice and pays twice. An opponent's
// +1-degree nudge is not wrapped until its next finishCarStep.
void stopAtMapEdges(Taxi& taxi, float dt, const CarTuning& tuning) {
    // A clamped coordinate stops; the other one keeps moving. The player loses two rounds of friction per
    // side; an opponent one round and a one-degree nudge, so that a stuck car turns off the edge.
    const auto holdAtEdge = [&taxi, dt, &tuning]() {
        for (int32_t round = 0; round < tuning.edgeFrictionRounds; ++round) applyFriction(taxi, dt);
        if (tuning.edgeHeadingNudge != 0.0f) taxi.heading += tuning.edgeHeadingNudge;
    };
    if (taxi.x > MAP_MAX_X) {
        taxi.x = MAP_MAX_X;
        holdAtEdge();
    }
    if (taxi.x < MAP_MIN_X) {
        taxi.x = MAP_MIN_X;
        holdAtEdge();
    }
    if (taxi.z > MAP_MAX_Z) {
        taxi.z = MAP_MAX_Z;
        holdAtEdge();
    }
    if (taxi.z < MAP_MIN_Z) {
        taxi.z = MAP_MIN_Z;
        holdAtEdge();
    }
}

// Turns the heading, copies it for drawing and wraps it, then moves the car, spins the wheels and
// holds it at the map edges. The speeds are made equal next, and gravity with the landing comes
// last.
void finishCarStep(Taxi& taxi, float dt, const CarTuning& tuning) {
    turnTaxi(taxi, dt);
    taxi.drawHeading = taxi.heading;
    taxi.heading = wrapDegrees(taxi.heading);
    // An opponent's drawn heading keeps the unwrapped value.
    if (tuning.wrapsDrawHeading) taxi.drawHeading = wrapDegrees(taxi.drawHeading);
    moveTaxi(taxi, dt);
    spinWheels(taxi, dt, tuning.wheelSpinFactor);
    stopAtMapEdges(taxi, dt, tuning);
    // Any difference the clamps or friction left between the two speeds is dropped in favour of
    // speedX.
    taxi.speedZ = taxi.speedX;
    fallAndLand(taxi, dt);
}

// Without a steer key, the lean returns at 50 degrees per second. The wheels return at 500 degrees
// per second, but only on a moving car. The lean is clamped to the car's limits in every case.
static void steerPlayer(Taxi& taxi, SteerCommand steer, float dt) {
    if (steer == STEER_LEFT) {
        steerLeft(taxi, dt, PLAYER_TUNING);
    } else if (steer == STEER_RIGHT) {
        steerRight(taxi, dt, PLAYER_TUNING);
    } else {
        if (taxi.bodyRoll > ROLL_REST_BAND) {
            taxi.bodyRoll -= ROLL_RETURN_RATE * dt;
        } else if (taxi.bodyRoll < -ROLL_REST_BAND) {
            taxi.bodyRoll += ROLL_RETURN_RATE * dt;
        } else {
            taxi.bodyRoll = 0.0f;
        }
        // A car at rest keeps its wheels turned.
        if (isMoving(taxi)) {
            if (taxi.steer < -STEER_REST_BAND) {
                taxi.steer += STEER_RETURN_RATE * dt;
            } else if (taxi.steer > STEER_REST_BAND) {
                taxi.steer -= STEER_RETURN_RATE * dt;
            } else {
                taxi.steer = 0.0f;
            }
        }
    }
    if (taxi.bodyRoll > taxi.rollMax) taxi.bodyRoll = taxi.rollMax;
    if (taxi.bodyRoll < taxi.rollMin) taxi.bodyRoll = taxi.rollMin;
}

// Throttle wins when both keys are held. While armed, the pitch rises at 50 degrees per second
// until limitPitch disarms it at the limit, then settles back at 10 degrees per second. Friction
// applies only when neither key is held, and that is also the only case that re-arms both
// directions.
static void throttlePlayer(Taxi& taxi, const Controls& controls, float dt) {
    const float push = PLAYER_TUNING.acceleration * dt;
    if (controls.throttle) {
        taxi.throttleActive = 1;
        if (taxi.pitchUpArmed) {
            taxi.bodyPitch += PITCH_RATE * dt;
        } else if (taxi.bodyPitch > 0.0f) {
            taxi.bodyPitch -= PITCH_SETTLE_RATE * dt;
        } else {
            taxi.bodyPitch = 0.0f;
        }
        taxi.speedX -= push;
        taxi.speedZ -= push;
    } else if (controls.brake) {
        taxi.throttleActive = 1;
        if (taxi.pitchDownArmed) {
            taxi.bodyPitch -= PITCH_RATE * dt;
        } else if (taxi.bodyPitch < 0.0f) {
            taxi.bodyPitch += PITCH_SETTLE_RATE * dt;
        } else {
            taxi.bodyPitch = 0.0f;
        }
        taxi.speedX += push;
        taxi.speedZ += push;
    } else {
        taxi.throttleActive = 0;
        taxi.pitchUpArmed = 1;
        taxi.pitchDownArmed = 1;
        if (taxi.bodyPitch > PITCH_REST_BAND) {
            taxi.bodyPitch -= PITCH_RETURN_RATE * dt;
        } else if (taxi.bodyPitch < -PITCH_REST_BAND) {
            taxi.bodyPitch += PITCH_RETURN_RATE * dt;
        } else {
            taxi.bodyPitch = 0.0f;
        }
        applyFriction(taxi, dt);
    }
}

// For example, with dt 0.02 the band is 6 and the brake step 20. Forward speeds of -100 become
// -80, and speeds of 4 become 0. A forward speed on either axis selects braking of both axes.
static void applyHandbrake(Taxi& taxi, bool handbrake, float dt) {
    if (!handbrake) {
        taxi.handbrake = 0;
        return;
    }
    taxi.handbrake = 1;
    const float band = HANDBRAKE_STOP_BAND * dt;
    const float brake = HANDBRAKE_RATE * dt;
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

// Disarming makes throttlePlayer settle the pitch instead of raising it further, until a frame
// with no throttle key re-arms it.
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

// In the air, the player neither steers nor accelerates, and friction does not apply. The
// handbrake, the speed window and the shared finish still run.
void stepPlayerTaxi(Taxi& taxi, const Controls& controls, float dt) {
    if (taxi.y != 0.0f) {
        taxi.steer = 0.0f;
    } else {
        steerPlayer(taxi, controls.steer, dt);
        throttlePlayer(taxi, controls, dt);
    }
    // Taken before the handbrake and the limit change the speeds: the turn, the wheels and the
    // speedometer all use it.
    taxi.speed = std::sqrt(taxi.speedX * taxi.speedX + taxi.speedZ * taxi.speedZ);
    applyHandbrake(taxi, controls.handbrake, dt);
    limitPitch(taxi);
    limitPlayerSpeed(taxi);
    finishCarStep(taxi, dt, PLAYER_TUNING);
}
