// The test drivers and the session that plays races in a row through the game's loop.
#include "support/race_drivers.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "assets/screen_sprites.h"
#include "input/controls.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "race/bearing.h"
#include "race/checkpoints.h"
#include "race/cues.h"
#include "race/mines.h"
#include "race/opponents.h"
#include "race/race_clock.h"
#include "race/taxi.h"
#include "screens/pointer.h"
#include "shell/game_state.h"
#include "shell/race_screen.h"
#include "shell/startup.h"
#include "support/journal_builder.h"

namespace {

constexpr double DEGREES = 180.0 / M_PI;

double wrap180(double angle) {
    while (angle > 180.0) angle -= 360.0;
    while (angle <= -180.0) angle += 360.0;
    return angle;
}

// The heading whose facing direction (-sin h, -cos h) points along (dx, dz).
double headingAlong(double dx, double dz) {
    return std::atan2(-dx, -dz) * DEGREES;
}

void press(JournalFrame* keys, int scan) {
    keys->keyboard[scan] = 0x80;
}

}  // namespace

RaceView lookAtRace(uint32_t clockMs) {
    RaceView view;
    view.clockMs = clockMs;
    view.x = raceWorld.playerTaxi.x;
    view.y = raceWorld.playerTaxi.y;
    view.z = raceWorld.playerTaxi.z;
    view.heading = raceWorld.playerTaxi.heading;
    view.speedX = raceWorld.playerTaxi.speedX;
    view.steer = raceWorld.playerTaxi.steer;
    view.targetX = activeCheckpoint(raceWorld).x;
    view.targetZ = activeCheckpoint(raceWorld).z;
    for (int i = 0; i < MINE_COUNT; ++i) {
        view.mineX[i] = raceWorld.mines[i].x;
        view.mineZ[i] = raceWorld.mines[i].z;
    }
    return view;
}

void closedLoopKeys(const RaceView& seen, uint32_t, JournalFrame* keys) {
    press(keys, SCAN_UP);
    const double dx = double(seen.targetX) - seen.x;
    const double dz = double(seen.targetZ) - seen.z;
    const double diff = wrap180(headingAlong(dx, dz) - seen.heading);
    // A point inside the turning circle (radius about 270) cannot be reached by turning toward it:
    // drive on straight until it is far enough to come round to.
    const bool reachable = std::hypot(dx, dz) > 550.0 || std::fabs(diff) < 45.0;
    if (reachable && diff > 3.0) press(keys, SCAN_LEFT);
    if (reachable && diff < -3.0) press(keys, SCAN_RIGHT);
}

namespace {

// The car's rules as a driver comes to know them: full lock 60, 300 a second of steering, 500 back;
// 300 per s² of throttle or brake, 200 of rolling friction, 1000 more with the handbrake; 1125 forward.
struct Reckoned {
    double x, z, heading, speedX, steer;
    bool grounded;
};

constexpr double MIN_TURN_RADIUS = 270.0;      // at full lock below about 566 forward
constexpr double SLOW_TURN_LIMIT = 566.0;      // forward speed up to which the radius stays smallest
constexpr double RADIUS_PER_SPEED = 0.477465;  // turning radius per unit of speed above that

void reckonFrame(Reckoned* car, bool leftHeld, bool rightHeld, bool up, bool down, bool space, double dt) {
    if (car->grounded) {
        const bool moving = car->speedX != 0.0;
        if (leftHeld) {
            car->steer = car->steer < 60.0 ? car->steer + 300.0 * dt : 60.0;
        } else if (rightHeld) {
            car->steer = car->steer > -60.0 ? car->steer - 300.0 * dt : -60.0;
        } else if (moving) {
            car->steer =
                std::fabs(car->steer) <= 3.0 ? 0.0 : car->steer - std::copysign(500.0 * dt, car->steer);
        }
        if (up) {
            car->speedX -= 300.0 * dt;
        } else if (down) {
            car->speedX += 300.0 * dt;
        } else {
            car->speedX = std::fabs(car->speedX) <= 200.0 * dt
                              ? 0.0
                              : car->speedX - std::copysign(200.0 * dt, car->speedX);
        }
    }
    if (space)
        car->speedX = std::fabs(car->speedX) <= 300.0 * dt
                          ? 0.0
                          : car->speedX - std::copysign(1000.0 * dt, car->speedX);
    car->speedX = std::clamp(car->speedX, -1125.0, 375.0);
    const double k = std::min(std::sqrt(2.0) * std::fabs(car->speedX) * 0.0025, 2.0);
    car->heading += (car->speedX < 0 ? 1.0 : -1.0) * car->steer * k * dt;
    const double h = car->heading / DEGREES;
    car->x += std::sin(h) * car->speedX * dt;
    car->z += std::cos(h) * car->speedX * dt;
}

}  // namespace

void AttentiveDriver::operator()(const RaceView& seen, uint32_t now, JournalFrame* keys) {
    // Where the car must be now: what was seen, carried on with the keys pressed since.
    Reckoned car = {seen.x, seen.z, seen.heading, seen.speedX, seen.steer, seen.y == 0.0f};
    while (!sent.empty() && sent.front().clockMs + 2000 < seen.clockMs) sent.erase(sent.begin());
    const Sent* previous = nullptr;
    for (const Sent& s : sent) {
        if (reckons && s.clockMs >= seen.clockMs) {
            const uint32_t next = &s == &sent.back() ? now : (&s + 1)->clockMs;
            const double dt = double(next - s.clockMs) / 1000.0;
            // A steering key acts from the second frame it is down.
            const bool leftHeld = s.left && previous && previous->left;
            const bool rightHeld = s.right && previous && previous->right;
            reckonFrame(&car, leftHeld, rightHeld, s.up, s.down, s.space, dt);
        }
        previous = &s;
    }

    Sent chosen = {now, false, false, false, false, false};
    const double forward = -car.speedX;
    const double h = car.heading / DEGREES;
    const double faceX = -std::sin(h), faceZ = -std::cos(h);  // ahead
    const double leftX = -std::cos(h), leftZ = std::sin(h);   // to the left
    const double dx = double(seen.targetX) - car.x, dz = double(seen.targetZ) - car.z;
    const double distance = std::hypot(dx, dz);
    const double diff = wrap180(headingAlong(dx, dz) - car.heading);
    const double angle = std::fabs(diff);

    if (!car.grounded) {
        // Thrown by a mine: nothing answers until the wheels are down again.
    } else {
        // The nearest mine in the car's path, ahead of it and before the checkpoint.
        double threatAhead = 1e9, threatSide = 0;
        const double lookAhead = 250.0 + 0.9 * std::max(forward, 0.0);
        for (int i = 0; i < MINE_COUNT; ++i) {
            const double mx = double(seen.mineX[i]) - car.x, mz = double(seen.mineZ[i]) - car.z;
            const double ahead = mx * faceX + mz * faceZ;
            const double side = mx * leftX + mz * leftZ;
            if (ahead > 0 && ahead < lookAhead && ahead < distance && std::fabs(side) < 70.0 &&
                ahead < threatAhead) {
                threatAhead = ahead;
                threatSide = side;
            }
        }

        double wantedSteer = 0;  // positive steers left
        const double k = std::min(std::sqrt(2.0) * std::fabs(forward) * 0.0025, 2.0);
        if (threatAhead < 1e9) {
            // Swerve to the side the mine is not on, at full lock, keeping the speed.
            wantedSteer = threatSide >= 0 ? -60.0 : 60.0;
            chosen.up = true;
        } else {
            // The widest turning circle that still leaves the checkpoint outside it, on its side: the
            // circle through the checkpoint, tangent to the heading. Inside the tightest circle the
            // checkpoint cannot be come round to: drive on until it is outside.
            const double sign = diff >= 0 ? 1.0 : -1.0;
            const double across = std::fabs(std::sin(angle / DEGREES));
            const double widest = across < 1e-6 ? 1e9 : distance / (2.0 * across);
            if (widest < 1.05 * MIN_TURN_RADIUS) {
                chosen.up = forward < SLOW_TURN_LIMIT;
            } else {
                // Brake for a checkpoint the car would sweep past at this speed, its circle too wide.
                const double allowed = std::max(SLOW_TURN_LIMIT, 0.85 * widest / RADIUS_PER_SPEED);
                if (forward > allowed + 40.0) {
                    chosen.down = true;
                    chosen.space = forward > allowed + 250.0;
                } else if (forward < allowed) {
                    chosen.up = true;
                }
                // Turn toward the checkpoint, harder the further off course, and at least as hard as
                // that circle needs at this speed.
                const double arcSteer = k > 0 ? std::fabs(forward) / widest * DEGREES / k : 60.0;
                wantedSteer = angle > 1.0 ? sign * std::min(60.0, std::max(arcSteer, 3.0 * angle)) : 0.0;
            }
        }
        // Hold a key while the wheels are short of the wanted angle, let go once there: close to the
        // checkpoint the wanted angle is small, and this becomes a tap now and then.
        const double band = distance < 400.0 ? 3.0 : 6.0;
        chosen.left = car.steer < wantedSteer - band;
        chosen.right = car.steer > wantedSteer + band;
    }

    if (chosen.left) press(keys, SCAN_LEFT);
    if (chosen.right) press(keys, SCAN_RIGHT);
    if (chosen.up) press(keys, SCAN_UP);
    if (chosen.down) press(keys, SCAN_DOWN);
    if (chosen.space) press(keys, SCAN_SPACE);
    sent.push_back(chosen);
}

int32_t RaceCounts::best() const {
    return *std::max_element(std::begin(opponents), std::end(opponents));
}

namespace {

RaceCounts judgedCounts(int thrown) {
    RaceCounts counts;
    counts.playerThrown = thrown;
    counts.player = raceWorld.playerTaxi.checkpoints;
    for (int i = 0; i < OPPONENT_SLOTS; ++i)
        counts.opponents[i] = raceWorld.opponentTable.entries[i].taxi.checkpoints;
    return counts;
}

// One race frame's simulation, in the race frame's order, without its drawing and its camera keys.
void simulateRaceFrame(float dt) {
    for (Mine& mine : raceWorld.mines) spinMine(mine, dt);
    CueQueue cues;  // the sounds are not played: nobody listens to these races
    checkMineHits(raceWorld, cues);
    tickRaceClock(raceWorld.raceClock, platformMilliseconds(), glWindow.clock.slowMotion != 0);
    if (raceWorld.raceClock.remaining < 0.0f) {
        raceWorld.raceClock.remaining = 0.0f;
        gameState = RACE_END;
    } else if (raceWorld.raceClock.remaining == 0.0f) {
        gameState = RACE_END;
    }
    stepCheckpoints(raceWorld, cues);
    const CheckpointPoint& point = activeCheckpoint(raceWorld);
    spinMarker(raceWorld, dt);
    bearingTo(raceWorld, point.x, point.z, raceWorld.playerTaxi.x,
              raceWorld.playerTaxi.z);  // the arrow's bearing, shared with the AI
    stepPlayerTaxi(raceWorld.playerTaxi, readControls(inputDevices), dt);
    for (int32_t i = 0; i < raceWorld.opponentTable.count; ++i) stepOpponent(raceWorld, i, dt);
}

}  // namespace

std::vector<RaceCounts> playRaces(const SessionOptions& options, const RaceDriver& driver) {
    std::vector<RaceCounts> results;
    constexpr uint32_t START_MS = 1000;
    const int fps = options.fps;
    auto clockAt = [fps](int k) { return START_MS + uint32_t(std::llround(double(k) * 1000.0 / fps)); };
    JournalFrame first;
    first.clockMs = START_MS;
    // Start-up reads the clock of the first frame, as it does in a replay.
    scriptLoad(Journal{{first}});
    if (!startUp(1024, 768)) return results;
    const bool whole = options.stepping == RaceStepping::WHOLE_FRAMES;

    // The pointer waits over the name entry's "OK" the whole session: no menu or game-over button
    // lies there.
    constexpr int OK_X = 800, OK_Y = 675;
    std::deque<RaceView> seen;  // the race as each recent race frame began
    int previousState = -1, raceFrames = 0, thrown = 0;
    bool inTheAir = false;
    bool enterDown = false, mouseDown = false, escapeDown = false, drawingSmall = false;
    for (int k = 0; int(results.size()) < options.races || gameState != MENU; ++k) {
        if (k > 200000) break;  // a session that never ends is a failure the caller sees
        if (options.raceFrameLimit >= 0 && raceFrames >= options.raceFrameLimit) break;
        JournalFrame frame;
        frame.clockMs = clockAt(k);
        if (gameState == RACE_END && previousState != RACE_END && whole) {
            results.push_back(judgedCounts(thrown));
            thrown = 0;
        }
        previousState = gameState;
        switch (gameState) {
            case MENU: {
                const int dx = OK_X - screenPointer.x, dy = OK_Y - screenPointer.y;
                if (std::abs(dx) > 20 || std::abs(dy) > 10) {
                    // A third of the way each frame: the mouse's acceleration can at most double it.
                    frame.mouse.dx = dx / 3 + (dx > 0) - (dx < 0);
                    frame.mouse.dy = dy / 3 + (dy > 0) - (dy < 0);
                } else if (int(results.size()) < options.races) {
                    enterDown = !enterDown;  // down one frame, released the next: a new race
                    if (enterDown) press(&frame, SCAN_ENTER);
                }
                break;
            }
            case RACING: {
                seen.push_back(lookAtRace(frame.clockMs));
                while (seen.size() > 1 && seen[1].clockMs + options.delayMs <= frame.clockMs)
                    seen.pop_front();
                driver(seen.front(), frame.clockMs, &frame);
                break;
            }
            case NAME_ENTRY:
                mouseDown = !mouseDown;  // a click on "OK"
                if (mouseDown) frame.mouse.buttons[0] = 0x80;
                break;
            case GAME_OVER:
                escapeDown = !escapeDown;
                if (escapeDown) press(&frame, SCAN_ESCAPE);
                break;
            default:
                break;
        }
        if (gameState != RACING) seen.clear();
        // The race is drawn into a tiny corner of the window: the simulation does not look at the
        // picture, and a session of races draws in minutes instead of hours. The screens around the
        // races get the whole window back, where their buttons are.
        const bool small = gameState == RACING || gameState == NEW_RACE;
        if (whole && small != drawingSmall) {
            WindowEvent size = {};
            size.type = WINDOW_EVENT_SIZE;
            size.width = small ? options.raceWidth : 1024;
            size.height = small ? options.raceHeight : 768;
            frame.events.push_back(size);
            drawingSmall = small;
        }
        scriptLoad(Journal{{frame}});
        WindowEvent event;
        while (platformPollEvent(&event)) windowProc(event);
        const bool racing = gameState == RACING;
        if (whole) {
            runFrame();
        } else if (gameState == RACING) {
            inputDevices.update(platformMilliseconds());
            simulateRaceFrame(glWindow.clock.frameTime);
            glWindow.clock.tick();
            if (gameState == RACE_END) {
                // Judged, then reset on the way back to the menu and again for the next race.
                results.push_back(judgedCounts(thrown));
                thrown = 0;
                decideRace(raceWorld);
                resetRace(raceWorld);
                gameState = MENU;
            }
        } else if (gameState == MENU || gameState == NEW_RACE) {
            runFrame();  // the menu only reads Enter; NEW_RACE resets the race
        }
        if (racing) {
            thrown += raceWorld.playerTaxi.y > 0.0f && !inTheAir;
            inTheAir = raceWorld.playerTaxi.y > 0.0f;
            ++raceFrames;
            if (options.afterRaceFrame) options.afterRaceFrame(raceFrames);
        }
    }
    return results;
}
