// The race's marks as a player sees them in the game's own pictures: the guide arrow read in every
// camera mode and every direction, the mines picked out by colour alone on every surface, and the
// pick-up marker from across the town and at arrival.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "assets/bitmap_font.h"
#include "content_files.h"
#include "content_scene.h"
#include "platform/gl_window.h"
#include "race/opponents.h"
#include "race/race_world.h"
#include "race/taxi.h"
#include "render/render.h"
#include "scene/scene_draw.h"
#include "screens/hud.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr int WIDTH = 1024, HEIGHT = 768;
const char* const MODE_NAMES[6] = {"far-chase", "high", "above", "chase", "close-chase", "roof"};

// The arrow is drawn unlit in pure green: its pixels have no red and no blue at all.
bool isArrow(const uint8_t* p) {
    return p[0] == 0 && p[2] == 0 && p[1] > 40;
}

// A mine is unlit and grey-textured, tinted by its pulse (red 0.6 to 1, green and blue alike 0.2 to
// 0.74): red well above green, green equal to blue. The lit town, under its warm lights, never is.
bool looksLikeMine(const uint8_t* p) {
    return std::abs(p[1] - p[2]) <= 3 && 4 * p[0] >= 5 * p[1] + 4 && p[0] >= 16;
}

// Pixels that `with` shows clearly brighter than `without`: what an added or glowing thing covers.
int brightened(const Picture& with, const Picture& without, int threshold = 30) {
    int count = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const uint8_t *a = with.at(x, y), *b = without.at(x, y);
            count += (a[0] + a[1] + a[2]) - (b[0] + b[1] + b[2]) >= threshold;
        }
    return count;
}

bool same(const uint8_t* a, const uint8_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

struct Box {
    int x0 = WIDTH, y0 = HEIGHT, x1 = -1, y1 = -1;  // inclusive; empty while x1 < x0
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The topmost row where two pictures differ within columns x0..x1; -1 when they do not.
int topChangedRow(const Picture& a, const Picture& b, int x0, int x1) {
    for (int y = 0; y < a.height; ++y)
        for (int x = x0; x <= x1; ++x)
            if (!same(a.at(x, y), b.at(x, y))) return y;
    return -1;
}

// Where every HUD line lies on the screen, with the most lines a race shows (six opponents, slow motion):
// each line printed alone, its glyph cells filled, and the box round what it lit.
std::vector<Box> hudLineBoxes() {
    RaceWorld world;
    setupOpponents(world);
    FrameRecord frame;
    frame.slowMotion = true;
    HudLine lines[HUD_MAX_LINES];
    const int count = formatHudLines(world, frame, lines);
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderOverlay(true);
        glDisable(GL_TEXTURE_2D);
        bitmapFont.printArray(glWindow.height, lines[i].x, lines[i].y, lines[i].style, 0.0f, lines[i].text);
        glEnable(GL_TEXTURE_2D);
        renderOverlay(false);
        glFinish();
        const Picture picture = scriptReadPicture();
        Box box;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                if (picture.at(x, y)[0] > 0) {
                    box.x0 = std::min(box.x0, x - 2);
                    box.x1 = std::max(box.x1, x + 2);
                    box.y0 = std::min(box.y0, y - 2);
                    box.y1 = std::max(box.y1, y + 2);
                }
        EXPECT_GE(box.x1, box.x0) << "HUD line '" << lines[i].text << "' shows";
        boxes.push_back(box);
    }
    return boxes;
}

// The view matrices the last picture was drawn with.
struct ViewMatrices {
    GLdouble model[16], projection[16];
    GLint viewport[4];
    void capture() {
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
};

// The heading the arrow shows, read from its pixels alone: each pixel of it, traced back into the scene
// through the depth the picture was drawn with, votes for its direction from the car. Pixels within 2 of
// the car's centre, where a direction means nothing, do not vote.
float readArrow(const Picture& picture, const ViewMatrices& m, float carX, float carZ) {
    std::vector<GLfloat> depth(size_t(WIDTH * HEIGHT));
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    double sumX = 0, sumZ = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            if (!isArrow(picture.at(x, y))) continue;
            const int row = HEIGHT - 1 - y;  // the depth buffer's rows run bottom up
            double px, py, pz;
            gluUnProject(x + 0.5, row + 0.5, depth[size_t(row * WIDTH + x)], m.model, m.projection,
                         m.viewport, &px, &py, &pz);
            const double dx = px - carX, dz = pz - carZ, reach = std::hypot(dx, dz);
            if (reach < 2) continue;
            sumX += dx / reach;
            sumZ += dz / reach;
        }
    // A heading h faces (-sin h, -cos h).
    return std::atan2(float(-sumX), float(-sumZ)) * 180 / PI;
}

// Degrees from a to b, -180 to 180.
float angleBetween(float a, float b) {
    return std::remainder(b - a, 360.0f);
}

class ContentGuidance : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        if (!openContentScene(&failure)) FAIL() << failure;
    }
};

// The player's car at (x, z) facing -z, the cars beside it on the start line when `field` is set, and
// the arrow over it turned to `bearing`.
void drawCarsWithArrow(float x, float z, bool field, float bearing) {
    drawTown();
    enableColourMaterial();
    RaceWorld world;
    Taxi player;
    setupTaxi(world, player);
    player.x = x;
    player.z = z;
    drawTaxi(player, 0);
    for (int car = 1; field && car < 7; ++car) {
        RaceWorld world;
        Taxi taxi;
        setupTaxi(world, taxi);
        taxi.x = x + 60.0f * car;
        taxi.z = z;
        drawTaxi(taxi, car);
    }
    drawGuideArrow(player, bearing);
}

TEST_F(ContentGuidance, ArrowShowsItsBearingInEveryViewWithoutHidingTheRoadOrTheHud) {
    const std::vector<Box> hud = hudLineBoxes();
    struct Place {
        const char* name;
        float x, z;
        bool field;  // the other cars stand beside the player
    };
    const Place places[] = {{"start", 0, 30, true}, {"mid-race", 1580, 2400, false}};
    float worstError = 0, worstCover = 0, worstRoad = 0;
    float modeError[6] = {}, modeCover[6] = {}, modeRoad[6] = {};
    int fewest = 1 << 30;
    for (const Place& place : places)
        for (int mode = 0; mode < 6; ++mode) {
            SCOPED_TRACE(std::string(place.name) + " " + MODE_NAMES[mode]);
            const ChaseView view = chaseMode(mode, place.x, place.z);
            // The road ahead: the middle third of the picture, from the horizon down to the car's top.
            const bool roadMatters = mode >= 3;
            int roadTop = 0, roadBottom = -1, roadPixels = 0;
            if (roadMatters) {
                const float focal = (HEIGHT / 2) / std::tan(PI / 6);
                roadTop = int(std::ceil(HEIGHT / 2 - focal * std::tan(-view.pitch * PI / 180)));
                Picture empty = renderDrawing(view, [] {});
                Picture car = renderDrawing(view, [&] {
                    enableColourMaterial();
                    RaceWorld world;
                    Taxi taxi;
                    setupTaxi(world, taxi);
                    taxi.x = place.x;
                    taxi.z = place.z;
                    drawTaxi(taxi, 0);
                });
                roadBottom = topChangedRow(car, empty, WIDTH / 3, 2 * WIDTH / 3 - 1) - 1;
                ASSERT_GT(roadBottom, roadTop) << "road shows between the horizon and the car";
                roadPixels = (roadBottom - roadTop + 1) * (WIDTH / 3);
            }
            for (int k = 0; k < 36; ++k) {
                const float bearing = 10.0f * float(k);
                SCOPED_TRACE(bearing);
                Picture picture =
                    renderDrawing(view, [&] { drawCarsWithArrow(place.x, place.z, place.field, bearing); });
                ViewMatrices matrices;
                matrices.capture();
                if (k % 9 == 0)
                    keepPicture(picture, std::string("arrow-") + place.name + "-" + MODE_NAMES[mode] + "-" +
                                             std::to_string(int(bearing)));
                int count = 0, onRoad = 0, underHud = 0;
                for (int y = 0; y < HEIGHT; ++y)
                    for (int x = 0; x < WIDTH; ++x) {
                        if (!isArrow(picture.at(x, y))) continue;
                        ++count;
                        for (const Box& b : hud) underHud += b.contains(x, y);
                        onRoad += roadMatters && y >= roadTop && y <= roadBottom && x >= WIDTH / 3 &&
                                  x < 2 * WIDTH / 3;
                    }
                fewest = std::min(fewest, count);
                ASSERT_GT(count, 0) << "the arrow shows";
                const float read = readArrow(picture, matrices, place.x, place.z);
                const float error = std::fabs(angleBetween(bearing, read));
                const float cover = float(count) / float(WIDTH * HEIGHT);
                worstError = std::max(worstError, error);
                worstCover = std::max(worstCover, cover);
                modeError[mode] = std::max(modeError[mode], error);
                modeCover[mode] = std::max(modeCover[mode], cover);
                EXPECT_LE(error, 20.0f) << "read as " << read;
                if (error > 20.0f)
                    keepPicture(picture, std::string("arrow-misread-") + place.name + "-" + MODE_NAMES[mode] +
                                             "-" + std::to_string(int(bearing)));
                EXPECT_GE(count, 40) << "too small to see";
                EXPECT_LE(cover, 0.04f);
                EXPECT_EQ(underHud, 0) << "the arrow passes behind a HUD line";
                if (roadMatters) {
                    const float road = float(onRoad) / float(roadPixels);
                    worstRoad = std::max(worstRoad, road);
                    modeRoad[mode] = std::max(modeRoad[mode], road);
                    EXPECT_LE(road, 0.10f) << "the arrow hides the road ahead";
                }
            }
        }
    for (int mode = 0; mode < 6; ++mode)
        std::printf("arrow in the %s view: worst error %.1f degrees, cover %.2f%%, road ahead %.2f%%\n",
                    MODE_NAMES[mode], modeError[mode], modeCover[mode] * 100, modeRoad[mode] * 100);
    std::printf(
        "arrow: worst bearing error %.1f degrees, largest cover %.2f%% of the picture, %.2f%% of the "
        "road ahead, fewest pixels %d\n",
        worstError, worstCover * 100, worstRoad * 100, fewest);
}

TEST_F(ContentGuidance, MinesStandOutByColourAloneOnEverySurfaceInEveryView) {
    // A street running along z at x = 1580 (kerbs 60 to 70 from its middle, the pavement beyond them),
    // the block beside it a lawn. The car the camera follows stands 300 behind the mine, facing it.
    struct Surface {
        const char* name;
        float x;
        bool (*under)(const uint8_t*);  // the ground the mine lies on, seen from straight above
    };
    // Kerb stones are yellow and black in turn: the one under the mine may be either.
    const Surface surfaces[] = {
        {"road", 1610,
         [](const uint8_t* p) { return p[0] > 30 && p[0] < 100 && std::abs(p[0] - p[1]) < 10; }},
        {"kerb", 1645,
         [](const uint8_t* p) {
             return (p[0] > 150 && p[1] > 120 && p[2] < 80) || (p[0] < 50 && p[1] < 50);
         }},
        {"pavement", 1659, [](const uint8_t* p) { return p[0] > 110 && std::abs(p[0] - p[1]) < 10; }},
        {"grass", 1930, [](const uint8_t* p) { return p[1] > p[0] + 8 && p[1] > p[2] + 30; }},
    };
    const float mineZ = 1800;
    for (const Surface& s : surfaces) {
        SCOPED_TRACE(s.name);
        const FreeView above = {{s.x, 150, mineZ}, {s.x, -27, mineZ}, {0, 0, -1}};
        Picture ground = renderDrawing(above, [] { drawTown(); });
        keepPicture(ground, std::string("mine-ground-") + s.name);
        EXPECT_TRUE(s.under(ground.at(WIDTH / 2, HEIGHT / 2)))
            << "the ground under the mine is not " << s.name << ": "
            << int(ground.at(WIDTH / 2, HEIGHT / 2)[0]) << " " << int(ground.at(WIDTH / 2, HEIGHT / 2)[1])
            << " " << int(ground.at(WIDTH / 2, HEIGHT / 2)[2]);
    }
    float lowestHit = 1, highestFalse = 0;
    for (const Surface& s : surfaces)
        for (int mode = 0; mode < 6; ++mode) {
            SCOPED_TRACE(std::string(s.name) + " " + MODE_NAMES[mode]);
            const ChaseView view = chaseMode(mode, s.x, mineZ + 300);
            // The town with the player's taxi, a red-orange one beside it and the arrow: all that the
            // rule must pass over.
            auto scene = [&] {
                drawTown();
                enableColourMaterial();
                RaceWorld world;
                Taxi player, other;
                setupTaxi(world, player);
                setupTaxi(world, other);
                player.x = s.x;
                player.z = mineZ + 300;
                other.x = s.x + 45;
                other.z = mineZ + 240;
                drawTaxi(player, 0);
                drawTaxi(other, 1);
                drawGuideArrow(player, 30);
            };
            Picture without = renderDrawing(view, scene);
            int rest = 0, restFalse = 0;
            for (int y = 0; y < HEIGHT; ++y)
                for (int x = 0; x < WIDTH; ++x) restFalse += looksLikeMine(without.at(x, y));
            rest = WIDTH * HEIGHT;
            for (int spin = 0; spin < 360; spin += 20) {
                SCOPED_TRACE(spin);
                Picture with = renderDrawing(view, [&] {
                    scene();
                    Mine mine = {float(spin), 5, s.x, 0, mineZ, 0};
                    drawMine(mine, RACE_TOWN_DROP);
                });
                int mine = 0, hit = 0;
                for (int y = 0; y < HEIGHT; ++y)
                    for (int x = 0; x < WIDTH; ++x) {
                        if (same(with.at(x, y), without.at(x, y))) continue;
                        ++mine;
                        hit += looksLikeMine(with.at(x, y));
                    }
                if (spin == 0 || spin == 180)
                    keepPicture(with, std::string("mine-") + s.name + "-" + MODE_NAMES[mode] + "-" +
                                          std::to_string(spin));
                ASSERT_GE(mine, 100) << "the mine shows";
                const float hitRate = float(hit) / float(mine);
                lowestHit = std::min(lowestHit, hitRate);
                EXPECT_GE(hitRate, 0.9f) << hit << " of " << mine << " mine pixels";
            }
            const float falseRate = float(restFalse) / float(rest);
            highestFalse = std::max(highestFalse, falseRate);
            EXPECT_LT(falseRate, 0.001f) << restFalse << " pixels of the town look like a mine";
        }
    std::printf("mines: the colour rule picks at least %.1f%% of a mine, at most %.3f%% of the rest\n",
                lowestHit * 100, highestFalse * 100);
}

TEST_F(ContentGuidance, MarkerShowsFromAcrossTheTownInTheStartAndFarChaseViews) {
    // A car near the town's south end looking north up a long street: the marker 1500 and 3000 ahead of
    // it, with the skyline beyond the fence behind it.
    const float carX = 180, carZ = 4000;
    struct Case {
        int mode;
        float distance;
    };
    const Case cases[] = {{3, 1500}, {3, 3000}, {0, 1500}, {0, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MODE_NAMES[c.mode]) + " at " + std::to_string(int(c.distance)));
        const ChaseView view = chaseMode(c.mode, carX, carZ);
        Picture without = renderDrawing(view, [] { drawTown(); });
        int fewest = 1 << 30;
        for (float spin : {0.0f, 25.0f, 60.0f, 97.0f, 143.0f, 211.0f, 300.0f}) {
            Picture with = renderDrawing(view, [&] {
                drawTown();
                drawCheckpointMarker(spin, carX, markerHeight(), carZ - c.distance);
            });
            fewest = std::min(fewest, brightened(with, without));
            if (spin == 0.0f)
                keepPicture(with, std::string("marker-") + MODE_NAMES[c.mode] + "-" +
                                      std::to_string(int(c.distance)));
        }
        std::printf("marker at %d units in the %s view: at least %d pixels\n", int(c.distance),
                    MODE_NAMES[c.mode], fewest);
        EXPECT_GE(fewest, 30);
    }
}

TEST_F(ContentGuidance, MarkerLeavesTheRoadAheadClearAtArrival) {
    // The close chase views of a car at the checkpoint, from just short of it to just past it, at any
    // tumble: the marker keeps off the middle third of the picture between the horizon and the car.
    const float carX = 180, carZ = 1000;
    for (int mode : {3, 4}) {
        const ChaseView view = chaseMode(mode, carX, carZ);
        const float focal = (HEIGHT / 2) / std::tan(PI / 6);
        const int horizon = int(std::ceil(HEIGHT / 2 - focal * std::tan(-view.pitch * PI / 180)));
        int worst = 0;
        for (float ahead : {-39.0f, -20.0f, 0.0f, 20.0f, 39.0f})
            for (float spin : {0.0f, 70.0f, 160.0f, 250.0f}) {
                SCOPED_TRACE(std::string(MODE_NAMES[mode]) + " " + std::to_string(int(ahead)));
                auto scene = [&] {
                    drawTown();
                    enableColourMaterial();
                    RaceWorld world;
                    Taxi taxi;
                    setupTaxi(world, taxi);
                    taxi.x = carX;
                    taxi.z = carZ;
                    drawTaxi(taxi, 0);
                };
                Picture without = renderDrawing(view, scene);
                Picture with = renderDrawing(view, [&] {
                    scene();
                    drawCheckpointMarker(spin, carX, markerHeight(), carZ + ahead);
                });
                if (ahead == -39.0f && spin == 0.0f)
                    keepPicture(with, std::string("marker-arrival-") + MODE_NAMES[mode]);
                int onRoad = 0;
                for (int y = horizon; y < HEIGHT; ++y)
                    for (int x = WIDTH / 3; x < 2 * WIDTH / 3; ++x) {
                        const uint8_t *a = with.at(x, y), *b = without.at(x, y);
                        onRoad += (a[0] + a[1] + a[2]) - (b[0] + b[1] + b[2]) >= 30;
                    }
                worst = std::max(worst, onRoad);
                EXPECT_EQ(onRoad, 0) << "the marker glows over the road ahead";
            }
        std::printf("marker at arrival, %s view: at most %d pixels below the horizon\n", MODE_NAMES[mode],
                    worst);
    }
}

// The lowest and highest rows where two pictures differ; -1 when they do not.
std::pair<int, int> changedRows(const Picture& a, const Picture& b) {
    int top = -1, bottom = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!same(a.at(x, y), b.at(x, y))) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
        }
    return {top, bottom};
}

TEST_F(ContentGuidance, MarkerFloatsClearAboveTheCarsThatCollectIt) {
    // Seen level from the side, a car standing right under the marker: the marker's lowest pixel, at any
    // tumble, stays above the car's roof sign.
    const FreeView side = {{-260, 10, 30}, {0, 10, 30}, {0, 1, 0}};
    Picture empty = renderDrawing(side, [] {});
    Picture car = renderDrawing(side, [] {
        enableColourMaterial();
        RaceWorld world;
        Taxi taxi;
        setupTaxi(world, taxi);
        drawTaxi(taxi, 0);
    });
    keepPicture(car, "car-side");
    const int carTop = changedRows(car, empty).first;
    ASSERT_GE(carTop, 0) << "the car is in view";
    for (float spin : {0.0f, 45.0f, 90.0f, 135.0f, 250.0f}) {
        SCOPED_TRACE(spin);
        Picture marker = renderDrawing(side, [&] { drawCheckpointMarker(spin, 0, markerHeight(), 30); });
        const int markerBottom = changedRows(marker, empty).second;
        ASSERT_GE(markerBottom, 0) << "the marker is in view";
        EXPECT_LT(markerBottom, carTop - 5);
    }
}

}  // namespace
