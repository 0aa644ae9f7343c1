// A player that knows the race only from the rendered picture: in the view behind the car that a race starts
// in, it finds the green guide arrow, the pick-up marker and the mines by their colours and reads its speed
// from the speedometer's needle, and acts on what it saw 250 ms earlier, at 30 frames a second. It decides
// as the attentive test driver does, in its own car's frame. Prints every race's counts beside the attentive
// driver that reads the race state. Run it from the folder that holds the generated doku/.
//   bench_pixel_player [races] [png folder: every 30th seen picture, with what was found marked] [race
//   frames]
//   bench_pixel_player --from-state [races]: the same player on what the picture would show, worked out
//   from the race state without drawing; a session of races in seconds, for trying rules and layouts.
// With PIXEL_TRACE set it also prints, twice a second, what it saw beside the race state, for tuning only.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/script.h"
#include "race/checkpoints.h"
#include "race/mines.h"
#include "race/opponents.h"
#include "race/taxi.h"
#include "shell/game_state.h"
#include "support/journal_builder.h"
#include "support/race_drivers.h"

namespace {

constexpr double DEGREES = 180.0 / M_PI;
constexpr uint32_t LATE_MS = 250;
// The view a race starts in, as the player learns it, in the 1024 by 768 layout: the eye 47 over the road
// and 100 behind the car, looking ahead and 15 degrees down, a 60 degree picture from top to bottom. The
// marker floats above the eye, so it shows over the road from afar, its height in the picture telling how
// far it is. (The high view, 400 over the car, shows the marker only within some 500: a player there cannot
// tell a near checkpoint from a far one. It won none of five races.)
constexpr double CENTRE_X = 512.0, CENTRE_Y = 384.0;
constexpr double FOCAL = 665.1;  // pixels: 384 / tan 30 degrees
constexpr double EYE_HEIGHT = 47.0, EYE_BEHIND = 100.0, EYE_PITCH = -15.0;
// Mines further off than this are a pixel or two, and the kerbs' paint at the horizon has their colour.
constexpr double MINE_SIGHT = 800.0;
// The chevron on the road, 104 to 140 from the car, shows whole for a checkpoint within some 60 degrees of
// ahead: then the arrow's green covers 250 to 580 pixels of the picture. Beyond that only the one over the
// roof shows, 80 to 150 pixels, and tells little more than the side: the car turns that way as for a
// checkpoint well off to the side. So does it for one more than 25 degrees off: over many races from the
// race state, a hard turn there won more than the arrow's own angle.
constexpr int ROAD_CHEVRON_PIXELS = 200;
constexpr double ROAD_CHEVRON_DEGREES = 60.0, HARD_TURN_DEGREES = 25.0, OFF_TO_THE_SIDE_DEGREES = 100.0;
// Heights over the road: the arrow's far chevron lies on it, a mine's spikes catch the light about 5 up,
// the marker's middle floats 83 up (its height in the checkpoint file).
constexpr double ARROW_HEIGHT = 1.0, MINE_HEIGHT = 5.0, MARKER_HEIGHT = 83.0;
// Where the marker is not in sight it is off to a side, behind, or far beyond the buildings: taken as far
// off along the arrow, it is driven for at full speed.
constexpr double UNSEEN_TARGET_DISTANCE = 2000.0;
constexpr double CRAWLING = 80.0;

struct Ground {
    double ahead = 0, left = 0;  // world units from the car
    bool ok = false;
};

// Where the ray through a layout pixel meets the level `height` over the road, in the car's frame.
Ground onGround(double x, double y, double height) {
    const double p = EYE_PITCH / 180.0 * M_PI;
    const double up = (CENTRE_Y - y) / FOCAL, right = (x - CENTRE_X) / FOCAL;
    const double rayAhead = std::cos(p) - up * std::sin(p), rayUp = std::sin(p) + up * std::cos(p);
    Ground g;
    // The ray meets the level ahead of the eye: downward to a level below it, upward to one above.
    if (std::fabs(rayUp) < 1e-4) return g;
    const double t = (height - EYE_HEIGHT) / rayUp;
    if (t <= 0) return g;
    g.ahead = -EYE_BEHIND + t * rayAhead;
    g.left = -t * right;
    g.ok = true;
    return g;
}

// The reverse: the layout pixel showing a point of the car's frame.
std::pair<double, double> onScreen(double ahead, double left, double height) {
    const double p = EYE_PITCH / 180.0 * M_PI;
    const double a = ahead + EYE_BEHIND, h = height - EYE_HEIGHT;
    const double depth = a * std::cos(p) + h * std::sin(p), up = -a * std::sin(p) + h * std::cos(p);
    return {CENTRE_X - FOCAL * left / depth, CENTRE_Y - FOCAL * up / depth};
}

// The speedometer's needle turns about this point, 30 degrees at rest and a tenth of a degree clockwise
// for every unit of speed.
constexpr double NEEDLE_PIVOT_X = 861.0, NEEDLE_PIVOT_Y = 647.0;

// The race is drawn at half size, into the lower left quarter of the window's picture, which halves the
// software renderer's work; positions below are given in the full 1024 by 768 layout.
constexpr int RACE_WIDTH = 512, RACE_HEIGHT = 384;
constexpr double SHRINK = RACE_WIDTH / 1024.0;
constexpr int RACE_TOP = 768 - RACE_HEIGHT;  // where the drawn quarter starts in the picture, from the top

struct Blob {
    double x = 0, y = 0;  // centroid, picture pixels
    int pixels = 0;
};

// What one picture showed, in the car's frame: ahead and to the left in world units.
struct Percept {
    uint32_t clockMs = 0;
    bool arrow = false;
    bool arrowFar = false;  // the chevron on the road in sight, not only the one over the roof
    int arrowPixels = 0;
    double arrowDegrees = 0;  // toward the checkpoint, counter-clockwise from straight ahead
    bool marker = false;
    double markerAhead = 0, markerLeft = 0;
    double speed = 0;
    std::vector<std::pair<double, double>> mines;  // ahead, left
};

// The HUD's text and the speedometer, where nothing of the town is looked for.
bool overTheHud(int x, int y) {
    return (x < 380 && y < 370) || y < 22 || (x > 740 && y > 520);
}

// The arrow is drawn unlit in pure green; the grass has half as much red as green.
bool isArrowGreen(const uint8_t* p) {
    return p[1] > 60 && p[0] <= 8 && p[2] <= 8;
}
// A mine is a grey sphere map tinted by its pulse: red above green, green and blue alike. Nothing of the
// lit town is that colour.
bool isMineColour(const uint8_t* p) {
    return std::abs(p[1] - p[2]) <= 3 && 4 * p[0] >= 5 * p[1] + 4 && p[0] >= 16;
}
// The needle's speed as its angle about the assumed pivot reads it, against the speed it showed: the
// dial is drawn in perspective, a little off that point. Learnt from the dial over a race.
double needleSpeed(double read) {
    const double table[][2] = {{0, 0},     {150, 70},   {307, 264},   {449, 438},   {583, 613},  {677, 712},
                               {779, 867}, {935, 1055}, {1165, 1320}, {1355, 1532}, {1454, 1605}};
    const int n = int(sizeof table / sizeof table[0]);
    if (read >= table[n - 1][0]) return table[n - 1][1];
    int i = 1;
    while (table[i][0] < read) ++i;
    const double f = (read - table[i - 1][0]) / (table[i][0] - table[i - 1][0]);
    return table[i - 1][1] + f * (table[i][1] - table[i - 1][1]);
}
bool isNeedleRed(const uint8_t* p) {
    return p[0] > 225 && p[1] < 40 && p[2] < 40;
}
// The marker glows additively: its light parts reach full strength in a channel, which the painted town's
// whites do not.
bool isMarkerLight(const uint8_t* p) {
    return std::max({p[0], p[1], p[2]}) == 255 && std::min({p[0], p[1], p[2]}) >= 90;
}

// Groups the pixels that pass `test` inside the rectangle into 4-connected blobs.
template <typename Test>
std::vector<Blob> blobs(const Picture& picture, int x0, int y0, int x1, int y1, Test test) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, picture.width), y1 = std::min(y1, picture.height);
    const int w = x1 - x0, h = y1 - y0;
    std::vector<int> label(size_t(std::max(w * h, 0)), -1);
    std::vector<Blob> found;
    std::vector<int> stack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (label[size_t(y * w + x)] != -1 || !test(picture.at(x0 + x, y0 + y))) continue;
            Blob blob;
            const int id = int(found.size());
            stack.assign(1, y * w + x);
            label[size_t(y * w + x)] = id;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                const int ax = at % w, ay = at / w;
                blob.x += x0 + ax, blob.y += y0 + ay, ++blob.pixels;
                const int next[4][2] = {{ax + 1, ay}, {ax - 1, ay}, {ax, ay + 1}, {ax, ay - 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                    const int k = n[1] * w + n[0];
                    if (label[size_t(k)] != -1 || !test(picture.at(x0 + n[0], y0 + n[1]))) continue;
                    label[size_t(k)] = id;
                    stack.push_back(k);
                }
            }
            blob.x /= blob.pixels, blob.y /= blob.pixels;
            found.push_back(blob);
        }
    return found;
}

// The drawn quarter of the window's picture, on its own.
Picture raceQuarter(const Picture& whole) {
    Picture race;
    race.width = RACE_WIDTH;
    race.height = RACE_HEIGHT;
    race.rgb.resize(size_t(RACE_WIDTH) * RACE_HEIGHT * 3);
    for (int y = 0; y < RACE_HEIGHT; ++y)
        std::copy_n(whole.at(0, RACE_TOP + y), RACE_WIDTH * 3, &race.rgb[size_t(y) * RACE_WIDTH * 3]);
    return race;
}

// Looks at the drawn quarter; positions and sizes of the 1024 by 768 layout are shrunk to it.
Percept look(const Picture& race, uint32_t clockMs) {
    Percept seen;
    seen.clockMs = clockMs;
    // The arrow: a small chevron over the roof and a larger one on the road 104 to 140 from the car,
    // turned toward the checkpoint. Each green pixel of the far one, traced down to the road, votes for
    // its direction from the car; the near one, its pixels all within 30 of the car, only where the far
    // one is out of sight.
    double farX = 0, farY = 0, nearX = 0, nearY = 0;
    int farCount = 0, nearCount = 0;
    for (int y = 0; y < race.height; ++y)
        for (int x = 0; x < race.width; ++x) {
            if (!isArrowGreen(race.at(x, y))) continue;
            ++seen.arrowPixels;
            const Ground g = onGround((x + 0.5) / SHRINK, (y + 0.5) / SHRINK, ARROW_HEIGHT);
            const double reach = std::hypot(g.ahead, g.left);
            if (!g.ok || reach < 1.0 || reach > 250.0) continue;
            if (reach > 70.0)
                farX += g.left / reach, farY += g.ahead / reach, ++farCount;
            else
                nearX += g.left / reach, nearY += g.ahead / reach, ++nearCount;
        }
    seen.arrowFar = seen.arrowPixels >= ROAD_CHEVRON_PIXELS;
    if (farCount >= 8) {
        seen.arrow = true;
        seen.arrowDegrees = std::atan2(farX, farY) * DEGREES;
    } else if (nearCount >= 4) {
        seen.arrow = true;
        seen.arrowDegrees = std::atan2(nearX, nearY) * DEGREES;
    }
    // The needle: the pure red within its length of the pivot, outside the hub.
    const double px = NEEDLE_PIVOT_X * SHRINK, py = NEEDLE_PIVOT_Y * SHRINK;
    const double hub = 6 * SHRINK, length = 75 * SHRINK;
    double nx = 0, ny = 0;
    int red = 0;
    for (int y = int(py - length); y < int(py + length); ++y)
        for (int x = int(px - length); x < std::min(int(px + length), race.width); ++x) {
            const double dx = x - px, dy = py - y;
            const double d2 = dx * dx + dy * dy;
            if (d2 > hub * hub && d2 < length * length && isNeedleRed(race.at(x, y)))
                nx += dx, ny += dy, ++red;
        }
    // Hidden under the dial's rim at rest; a few red pixels are the kerbs seen through the dial.
    if (red >= 12) {
        const double angle = std::atan2(ny / red, nx / red) * DEGREES;
        double turned = 30.0 - angle;
        if (turned < -60.0) turned += 360.0;
        seen.speed = needleSpeed(std::max(0.0, turned * 10.0));
    }
    auto inLayout = [](const Blob& b) { return std::pair<int, int>{int(b.x / SHRINK), int(b.y / SHRINK)}; };
    // The marker: the densest gathering of glowing pixels, where there are enough of them.
    constexpr int CELL = 16;
    int counts[RACE_HEIGHT / CELL + 1][RACE_WIDTH / CELL + 1] = {};
    for (int y = 0; y < race.height; ++y)
        for (int x = 0; x < race.width; ++x)
            if (!overTheHud(int(x / SHRINK), int(y / SHRINK)) && isMarkerLight(race.at(x, y)))
                ++counts[y / CELL][x / CELL];
    int bestCount = 0, bestX = 0, bestY = 0;
    for (int j = 0; j < RACE_HEIGHT / CELL; ++j)
        for (int i = 0; i < RACE_WIDTH / CELL; ++i) {
            // Each cell with its right, lower and lower right neighbours: a marker across a cell edge counts
            // whole.
            const int n = counts[j][i] + counts[j][i + 1] + counts[j + 1][i] + counts[j + 1][i + 1];
            if (n > bestCount) bestCount = n, bestX = i, bestY = j;
        }
    if (bestCount >= 10) {
        double mx = 0, my = 0;
        int n = 0;
        for (int y = bestY * CELL; y < std::min((bestY + 2) * CELL, race.height); ++y)
            for (int x = bestX * CELL; x < std::min((bestX + 2) * CELL, race.width); ++x)
                if (isMarkerLight(race.at(x, y))) mx += x, my += y, ++n;
        const Ground g = onGround((mx / n + 0.5) / SHRINK, (my / n + 0.5) / SHRINK, MARKER_HEIGHT);
        seen.marker = g.ok;
        seen.markerAhead = g.ahead;
        seen.markerLeft = g.left;
    }
    // The mines: patches of a mine's colour and size on the ground, away from the HUD.
    for (const Blob& b : blobs(race, 0, 0, race.width, race.height, isMineColour)) {
        const auto [lx, ly] = inLayout(b);
        if (b.pixels < 2 || b.pixels > 120 || overTheHud(lx, ly)) continue;
        // A mine lies alone on the road or the grass; the flower beds and the kerbs' edges repeat the colour
        // all around.
        int around = 0;
        for (int y = int(b.y) - 14; y <= int(b.y) + 14; ++y)
            for (int x = int(b.x) - 14; x <= int(b.x) + 14; ++x) {
                const double d2 = (x - b.x) * (x - b.x) + (y - b.y) * (y - b.y);
                if (d2 >= 7 * 7 && d2 <= 14 * 14 && x >= 0 && y >= 0 && x < race.width && y < race.height)
                    around += isMineColour(race.at(x, y));
            }
        const Ground g = onGround((b.x + 0.5) / SHRINK, (b.y + 0.5) / SHRINK, MINE_HEIGHT);
        if (around <= 4 && g.ok && std::hypot(g.ahead, g.left) < MINE_SIGHT)
            seen.mines.push_back({g.ahead, g.left});
    }
    return seen;
}

// Plays from pictures: each picture becomes a percept; the keys of a frame follow the percept of 250 ms
// earlier, turned into a view of the race in the car's own frame at that moment (the car at the origin
// facing -z), which the attentive driver's rules then drive, reckoning on with the keys sent since.
class PixelPlayer {
public:
    void see(const Picture& picture, uint32_t clockMs) { see(look(picture, clockMs)); }
    void see(const Percept& seen) {
        percepts.push_back(seen);
        if (percepts.size() > 64) percepts.pop_front();
    }

    void operator()(const RaceView&, uint32_t now, JournalFrame* keys) {
        // More than a frame since the last race frame: the screens between races came, and this one is new.
        if (!lastNow || now - lastNow > 60) newRace(), raceStart = now;
        lastNow = now;
        const Percept* late = nullptr;
        for (const Percept& p : percepts)
            if (p.clockMs + LATE_MS <= now) late = &p;
        // The first checkpoint shows straight ahead on the start line: the throttle goes down at once.
        if (!late) {
            keys->keyboard[SCAN_UP] = 0x80;
            trackSteer(now, false, false);
            return;
        }
        // Held against the fence and crawling: back off for a second, wheels turned away. Below about 100
        // the needle hardly moves off its rest, and a car pressed on the fence reads about 50.
        if (late->speed < CRAWLING && late->clockMs > raceStart + 2500 && now >= reverseUntil) {
            if (!stuckSince) stuckSince = now;
            if (now - stuckSince > 1200) reverseUntil = now + 1200, stuckSince = 0;
        } else if (late->speed >= CRAWLING) {
            stuckSince = 0;
        }
        if (now < reverseUntil) {
            keys->keyboard[SCAN_DOWN] = 0x80;
            const bool left = late->arrow && late->arrowDegrees < 0;
            keys->keyboard[left ? SCAN_LEFT : SCAN_RIGHT] = 0x80;
            trackSteer(now, left, !left);
            return;
        }
        RaceView view;
        view.clockMs = late->clockMs;
        view.heading = 0;
        view.speedX = float(-late->speed / std::sqrt(2.0));
        view.steer = float(steerAt(late->clockMs));
        if (late->marker) {
            view.targetX = float(-late->markerLeft);
            view.targetZ = float(-late->markerAhead);
        } else {
            double a = late->arrow ? late->arrowDegrees / DEGREES : 0.0;
            // From behind the car only the chevron over the roof shows when the checkpoint lies off to a
            // side or behind, and it shows little more than the side: turn that way.
            if (late->arrow && (!late->arrowFar || std::fabs(a) > HARD_TURN_DEGREES / DEGREES))
                a = std::copysign(std::max(std::fabs(a), OFF_TO_THE_SIDE_DEGREES / DEGREES), a);
            view.targetX = float(-std::sin(a) * UNSEEN_TARGET_DISTANCE);
            view.targetZ = float(-std::cos(a) * UNSEEN_TARGET_DISTANCE);
        }
        for (int i = 0; i < MINE_COUNT; ++i) view.mineX[i] = view.mineZ[i] = 1e6f;
        for (size_t i = 0; i < late->mines.size() && i < size_t(MINE_COUNT); ++i) {
            view.mineX[i] = float(-late->mines[i].second);
            view.mineZ[i] = float(-late->mines[i].first);
        }
        decide(view, now, keys);
        trackSteer(now, keys->keyboard[SCAN_LEFT] != 0, keys->keyboard[SCAN_RIGHT] != 0);
    }

    void newRace() {
        stuckSince = reverseUntil = 0;
        percepts.clear();
        steerLog.clear();
        decide = AttentiveDriver();
    }

private:
    // The steering angle its own hands have set, as the car's rules turn them: 300 degrees a second toward
    // a held side from the second frame, back toward the middle at 500 a second, within 60.
    void trackSteer(uint32_t now, bool left, bool right) {
        double steer = steerLog.empty() ? 0.0 : steerLog.back().steer;
        if (!steerLog.empty()) {
            const double dt = double(now - steerLog.back().clockMs) / 1000.0;
            const bool leftHeld = left && steerLog.back().left, rightHeld = right && steerLog.back().right;
            if (leftHeld)
                steer = std::min(60.0, steer + 300.0 * dt);
            else if (rightHeld)
                steer = std::max(-60.0, steer - 300.0 * dt);
            else
                steer = std::fabs(steer) <= 3.0 ? 0.0 : steer - std::copysign(500.0 * dt, steer);
        }
        steerLog.push_back({now, left, right, steer});
        if (steerLog.size() > 64) steerLog.pop_front();
    }
    double steerAt(uint32_t clockMs) const {
        double steer = 0;
        for (const SteerEntry& e : steerLog)
            if (e.clockMs <= clockMs) steer = e.steer;
        return steer;
    }

    struct SteerEntry {
        uint32_t clockMs;
        bool left, right;
        double steer;
    };
    std::deque<Percept> percepts;
    std::deque<SteerEntry> steerLog;
    AttentiveDriver decide;
    uint32_t lastNow = 0, raceStart = 0, stuckSince = 0, reverseUntil = 0;
};

// What the picture would show of the race as it stands, through the same view: the arrow a degree or two
// off, the marker only where it would be in the picture, away from the HUD, its height there a pixel off,
// the mines within sight, the true speed. It stands in for the picture where rules and layouts are tried
// over many races; it leaves buildings out, which hide a far marker now and then.
Percept fromState(const RaceView& race) {
    static uint32_t noise = 12345;
    // Roughly normal, about a third of `size` either way.
    auto jitter = [](double size) {
        double sum = 0;
        for (int i = 0; i < 4; ++i)
            noise = noise * 1664525u + 1013904223u, sum += double(noise >> 8) / (1 << 24) - 0.5;
        return sum * size;
    };
    Percept seen;
    seen.clockMs = race.clockMs;
    const double h = race.heading / DEGREES;
    auto carFrame = [&](double x, double z) {
        const double dx = x - race.x, dz = z - race.z;
        return std::pair<double, double>{-dx * std::sin(h) - dz * std::cos(h),
                                         -dx * std::cos(h) + dz * std::sin(h)};
    };
    auto inPicture = [](double ahead, double left, double height) {
        const double p = EYE_PITCH / DEGREES;
        if ((ahead + EYE_BEHIND) * std::cos(p) + (height - EYE_HEIGHT) * std::sin(p) <= 1.0) return false;
        const auto [x, y] = onScreen(ahead, left, height);
        return x >= 0 && y >= 0 && x < 1024 && y < 768 && !overTheHud(int(x), int(y));
    };
    const auto [ahead, left] = carFrame(race.targetX, race.targetZ);
    seen.arrow = true;
    seen.arrowDegrees = std::atan2(left, ahead) * DEGREES + jitter(2.6);
    seen.arrowFar = std::fabs(seen.arrowDegrees) < ROAD_CHEVRON_DEGREES;
    if (!seen.arrowFar) seen.arrowDegrees = std::copysign(12.0, seen.arrowDegrees);
    if (inPicture(ahead, left, MARKER_HEIGHT)) {
        const auto [x, y] = onScreen(ahead, left, MARKER_HEIGHT);
        const Ground g = onGround(x, y + jitter(2.0), MARKER_HEIGHT);
        seen.marker = g.ok;
        seen.markerAhead = g.ahead, seen.markerLeft = g.left;
    }
    seen.speed = std::fabs(race.speedX) * std::sqrt(2.0);
    for (int i = 0; i < MINE_COUNT; ++i) {
        const auto [mineAhead, mineLeft] = carFrame(race.mineX[i], race.mineZ[i]);
        if (std::hypot(mineAhead, mineLeft) < MINE_SIGHT && inPicture(mineAhead, mineLeft, MINE_HEIGHT))
            seen.mines.push_back({mineAhead, mineLeft});
    }
    return seen;
}

void markAndWrite(const Picture& race, const Percept& seen, const std::string& path) {
    Picture marked = race;
    auto dot = [&](double x, double y, uint8_t r, uint8_t g, uint8_t b) {
        x *= SHRINK, y *= SHRINK;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = int(x) + dx, py = int(y) + dy;
                if (px < 0 || py < 0 || px >= marked.width || py >= marked.height) continue;
                uint8_t* p = &marked.rgb[(size_t(py) * marked.width + px) * 3];
                p[0] = r, p[1] = g, p[2] = b;
            }
    };
    auto dotAt = [&](double ahead, double left, double height, uint8_t r, uint8_t g, uint8_t b) {
        const auto [x, y] = onScreen(ahead, left, height);
        dot(x, y, r, g, b);
    };
    if (seen.arrow) {
        const double a = seen.arrowDegrees / DEGREES;
        for (int k = 0; k < 8; ++k)
            dotAt(std::cos(a) * 20 * k, std::sin(a) * 20 * k, ARROW_HEIGHT, 0, 255, 255);
    }
    if (seen.marker) dotAt(seen.markerAhead, seen.markerLeft, MARKER_HEIGHT, 255, 0, 255);
    for (const auto& [ahead, left] : seen.mines) dotAt(ahead, left, MINE_HEIGHT, 255, 255, 0);
    const double turn = (30.0 - seen.speed * 0.1) / DEGREES;
    for (int k = 0; k < 10; ++k)
        dot(NEEDLE_PIVOT_X + std::cos(turn) * 10 * k, NEEDLE_PIVOT_Y - std::sin(turn) * 10 * k, 0, 0, 255);
    writePng(marked, path);
}

void printCounts(const char* name, const std::vector<RaceCounts>& counts) {
    int wins = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        wins += counts[i].won();
        std::printf("%-24s race %zu: player %2d, best opponent %2d (%s), thrown by mines %d times\n", name,
                    i + 1, counts[i].player, counts[i].best(), counts[i].won() ? "won" : "lost",
                    counts[i].playerThrown);
    }
    std::printf("%-24s %d of %zu won\n", name, wins, counts.size());
    std::fflush(stdout);
}

template <typename Play>
void inOwnProcess(Play play) {
    // Each session in its own process: the game keeps its state in globals.
    const pid_t child = fork();
    if (child == 0) {
        play();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc > 1 && std::string(argv[1]) == "--from-state") {
        const int races = argc > 2 ? std::atoi(argv[2]) : 5;
        inOwnProcess([&] {
            PixelPlayer player;
            int frames = 0, markerSeen = 0;
            bool placed = false;
            auto drive = [&](const RaceView& now, uint32_t clockMs, JournalFrame* keys) {
                // PIXEL_LAYOUT names a file of 48 lines "x z" that replaces the checkpoint places, to try a
                // layout without generating the town again.
                if (!placed && std::getenv("PIXEL_LAYOUT")) {
                    FILE* file = std::fopen(std::getenv("PIXEL_LAYOUT"), "r");
                    float x = 0, z = 0;
                    for (int i = 0; file && i < CHECKPOINT_CHOICES && std::fscanf(file, "%f %f", &x, &z) == 2;
                         ++i)
                        raceWorld.checkpointTracker.points[i].x = x,
                        raceWorld.checkpointTracker.points[i].z = z;
                    if (file) std::fclose(file);
                }
                placed = true;
                const Percept seen = fromState(now);
                ++frames, markerSeen += seen.marker;
                player.see(seen);
                player(now, clockMs, keys);
            };
            SessionOptions options;
            options.races = races;
            printCounts("from the state", playRaces(options, drive));
            std::printf("the marker in the picture in %.1f%% of the race frames\n",
                        100.0 * markerSeen / std::max(frames, 1));
        });
        return 0;
    }
    const int races = argc > 1 ? std::atoi(argv[1]) : 5;
    const std::string shots = argc > 2 ? argv[2] : "";
    const int frameLimit = argc > 3 ? std::atoi(argv[3]) : -1;

    inOwnProcess([&] {
        PixelPlayer player;
        SessionOptions options;
        options.races = races;
        options.stepping = RaceStepping::WHOLE_FRAMES;
        options.raceWidth = RACE_WIDTH;
        options.raceHeight = RACE_HEIGHT;
        options.raceFrameLimit = frameLimit;
        int shot = 0;
        int judged = 0, raceFrames = 0;
        int32_t previousState = -1;
        scriptOnSwap([&](int) {
            // A session of pictures takes long on a software renderer: each race's result is told as it
            // comes.
            if ((gameState == NAME_ENTRY || gameState == GAME_OVER) && gameState != previousState) {
                int32_t best = 0;
                for (const Opponent& o : raceWorld.opponentTable.entries)
                    best = std::max(best, o.taxi.checkpoints);
                std::printf("pixels, 250 ms late      race %d ended: player %2d, best opponent %2d\n",
                            ++judged, raceWorld.playerTaxi.checkpoints, best);
                std::fflush(stdout);
            }
            previousState = gameState;
            if (gameState != RACING) return;
            if (++raceFrames % 900 == 0) {
                int32_t best = 0;
                for (const Opponent& o : raceWorld.opponentTable.entries)
                    best = std::max(best, o.taxi.checkpoints);
                std::printf("pixels, 250 ms late      after %d race frames: player %2d, best opponent %2d\n",
                            raceFrames, raceWorld.playerTaxi.checkpoints, best);
                std::fflush(stdout);
            }
            const Picture picture = raceQuarter(scriptReadPicture());
            const uint32_t clockMs = platformMilliseconds();
            player.see(picture, clockMs);
            // PIXEL_TRACE set: twice a second, what was seen beside how things were, to tune the rules by.
            if (std::getenv("PIXEL_TRACE") && raceFrames % 15 == 0) {
                const Percept p = look(picture, clockMs);
                const double dx = activeCheckpoint(raceWorld).x - raceWorld.playerTaxi.x,
                             dz = activeCheckpoint(raceWorld).z - raceWorld.playerTaxi.z;
                const double h = raceWorld.playerTaxi.heading / DEGREES;
                const double ahead = -dx * std::sin(h) - dz * std::cos(h),
                             left = -dx * std::cos(h) + dz * std::sin(h);
                std::fprintf(stderr,
                             "t %5u arrow %d %6.0f true %6.0f | marker %d %5.0f %5.0f true %5.0f %5.0f | "
                             "speed %4.0f true %4.0f | mines %zu | green %d far %d\n",
                             clockMs, p.arrow, p.arrowDegrees, std::atan2(left, ahead) * DEGREES, p.marker,
                             p.markerAhead, p.markerLeft, ahead, left, p.speed, raceWorld.playerTaxi.speed,
                             p.mines.size(), p.arrowPixels, int(p.arrowFar));
            }
            if (!shots.empty() && shot++ % 30 == 0) {
                char name[64];
                std::snprintf(name, sizeof name, "/seen_%05d.png", shot / 30);
                markAndWrite(picture, look(picture, clockMs), shots + name);
            }
        });
        printCounts("pixels, 250 ms late", playRaces(options, std::ref(player)));
    });
    inOwnProcess([&] {
        AttentiveDriver person;
        SessionOptions options;
        options.races = races;
        options.delayMs = LATE_MS;
        options.raceFrameLimit = frameLimit;
        printCounts("attentive, 250 ms late", playRaces(options, std::ref(person)));
    });
    return 0;
}
