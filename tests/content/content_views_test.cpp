// Looks at the generated content through the game's own drawing: taxi, town and speedometer.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "assets/manifest.h"
#include "content_scene.h"
#include "race/taxi.h"
#include "scene/scene_draw.h"
#include "shell/game_state.h"

namespace {

constexpr float PI = 3.14159265f;
// The needle's pivot on the 1024 by 768 screen: (800, -600) at depth 1500 under a 60-degree view.
const float PIVOT_X = 512.0f * (1.0f + 800.0f / 1500.0f / std::tan(PI / 6) * 768.0f / 1024.0f);
const float PIVOT_Y = 384.0f * (1.0f + 600.0f / 1500.0f / std::tan(PI / 6));

int countPixels(const Picture& picture, int x0, int y0, int x1, int y1,
                const std::function<bool(const uint8_t*)>& wanted) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += wanted(picture.at(x, y));
    return count;
}

bool isPaintYellow(const uint8_t* p) {
    return p[0] > 170 && p[1] > 120 && p[2] < 90 && p[0] > p[2] + 100;
}
bool isGrass(const uint8_t* p) {
    return p[1] > p[0] + 15 && p[1] > p[2] + 15;
}
bool isAsphalt(const uint8_t* p) {
    return std::abs(p[0] - p[1]) < 12 && std::abs(p[1] - p[2]) < 14 && p[0] > 20 && p[0] < 120;
}
bool isSky(const uint8_t* p) {
    return p[0] == 128 && p[1] == 153 && p[2] == 204;
}
bool isNeedle(const uint8_t* p) {
    return p[0] > 240 && p[1] < 20 && p[2] < 20;
}

class ContentViews : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        if (!openContentScene(&failure)) FAIL() << failure;
    }
};

TEST_F(ContentViews, TaxiSeenFromBehindFillsTheLowerMiddleInYellowOnTheRoad) {
    struct Case {
        const char* name;
        ChaseView view;
        int minYellow;  // pixels of paint in the middle third of the lower half
    };
    const Case cases[] = {
        {"taxi-mode3", {0, 30, 100, 0, -15}, 3000},
        {"taxi-mode4", {0, 30, 70, -5, -15}, 5000},
        {"taxi-mode5", {0, 30, 25, -20, 0}, 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture = renderScene(c.view);
        keepPicture(picture, c.name);
        EXPECT_GT(countPixels(picture, 341, 384, 683, 768, isPaintYellow), c.minYellow);
        // The road shows below the horizon on both sides of the car, and nothing is sky down there.
        EXPECT_GT(countPixels(picture, 0, 600, 300, 768, isAsphalt) +
                      countPixels(picture, 0, 600, 300, 768, isGrass),
                  300 * 168 / 2);
        EXPECT_EQ(countPixels(picture, 0, 600, 1024, 768, isSky), 0);
    }
}

TEST_F(ContentViews, RearLampsLightUpWhenBrakingAndOnTheHandbrake) {
    // Close behind the player's car, level with its tail.
    const FreeView behind = {{0, -12, 75}, {0, -12, 30}, {0, 1, 0}};
    auto redness = [&](bool braking, bool handbrake) {
        glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        applyView(behind);
        drawTown();
        enableColourMaterial();
        Taxi taxi;
        setupTaxi(raceWorld, taxi);
        taxi.pitchDownArmed = braking ? 0 : 1;
        taxi.handbrake = handbrake ? 1 : 0;
        drawTaxi(taxi, 0);
        glFinish();
        Picture picture = scriptReadPicture();
        keepPicture(picture,
                    std::string("lamps") + (braking ? "-braking" : "") + (handbrake ? "-handbrake" : ""));
        long sum = 0;
        for (int y = 300; y < 600; ++y)
            for (int x = 150; x < 874; ++x) {
                const uint8_t* p = picture.at(x, y);
                if (p[0] > 2 * p[1] && p[0] > 2 * p[2]) sum += p[0];
            }
        return sum;
    };
    const long unlit = redness(false, false), braking = redness(true, false),
               handbrake = redness(false, true);
    EXPECT_GT(unlit, 0) << "the lamps show even when off";
    EXPECT_GT(braking, unlit * 11 / 10);
    EXPECT_GT(handbrake, unlit * 11 / 10);
}

TEST_F(ContentViews, TaxiFromAboveShowsBodyRoofSignAndNeighbours) {
    Picture picture = renderScene(FreeView{{-70, 55, 110}, {40, -20, 20}, {0, 1, 0}});
    keepPicture(picture, "taxi-above");
    // The player's car, in the lower left, seen from its right rear quarter.
    EXPECT_GT(countPixels(picture, 280, 390, 560, 580, isPaintYellow), 12000);
}

TEST_F(ContentViews, TownFromAboveIsStreetsBetweenGrassBlocks) {
    struct Case {
        const char* name;
        FreeView view;
    };
    const Case cases[] = {
        {"town-above", {{1900, 5000, 2600}, {1900, -27, 2600}, {0, 0, -1}}},
        {"town-start-high", {{180, 420, 180}, {180, -27, -300}, {0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture = renderScene(c.view);
        keepPicture(picture, c.name);
        const int total = 1024 * 768;
        int grass = countPixels(picture, 0, 0, 1024, 768, isGrass);
        int asphalt = countPixels(picture, 0, 0, 1024, 768, isAsphalt);
        // Grass, with pavements, car parks and park paths in the blocks.
        EXPECT_GT(grass, total / 6);
        EXPECT_GT(asphalt, total / 10);
        EXPECT_EQ(countPixels(picture, 0, 0, 1024, 768, isSky), 0);
    }
}

TEST_F(ContentViews, StreetLevelLooksDownTheStreetToTheSkyline) {
    Picture street = renderScene(FreeView{{180, -5, 900}, {180, -5, -500}, {0, 1, 0}});
    keepPicture(street, "street-level");
    // The street runs into the distance in the middle; the town beyond the fence closes it, sky above.
    EXPECT_GT(countPixels(street, 412, 500, 612, 768, isAsphalt), 200 * 268 / 2);
    EXPECT_LT(countPixels(street, 0, 354, 1024, 384, isSky), 1024 * 30 / 4);
    EXPECT_GT(countPixels(street, 0, 0, 1024, 200, isSky), 1024 * 200 / 2);
}

TEST_F(ContentViews, MenuOrbitSeesTheBannersOverTheSkylineAndTheTownAllRound) {
    // The menu camera: level, 28 above its road, circling the origin at radius 100, over the menu's town.
    for (int angle : {0, 90, 180, 270}) {
        SCOPED_TRACE(angle);
        float a = (90 - angle) * PI / 180;
        float eye[3] = {100 * std::cos(a), 0, 100 * std::sin(a)};
        Picture menu = renderDrawing(FreeView{{eye[0], eye[1], eye[2]}, {0, 0, 0}, {0, 1, 0}},
                                     [] { drawShowcaseTown(); });
        keepPicture(menu, "menu-orbit-" + std::to_string(angle));
        EXPECT_EQ(countPixels(menu, 0, 400, 1024, 768, isSky), 0);
        // Looking toward -z and toward -x the skyline stands within the far plane, with a banner over it:
        // the band above the horizon is mostly buildings and hills, and the banner's letters show.
        if (angle == 0 || angle == 90) {
            const int band = countPixels(menu, 0, 344, 1024, 384, isSky);
            EXPECT_LT(band, 1024 * 40 / 4) << "sky in the band above the horizon";
            EXPECT_GT(countPixels(menu, 312, 250, 712, 384, isPaintYellow), 150) << "the banner";
        }
    }
}

TEST_F(ContentViews, ChaseViewsSeeTheSkylineAboveTheHorizon) {
    // From the start and from the middle of the town, toward the nearest fences: the band just above
    // the horizon is filled by the town beyond the fence, not by sky.
    struct Case {
        const char* name;
        FreeView view;
    };
    const Case cases[] = {
        {"skyline-start-ahead", {{0, 20, 180}, {0, 20, -1000}, {0, 1, 0}}},
        {"skyline-start-left", {{0, 20, 30}, {-1000, 20, 30}, {0, 1, 0}}},
        {"skyline-middle-left", {{1000, 20, 2000}, {-1000, 20, 2000}, {0, 1, 0}}},
        {"skyline-corner", {{4800, 20, -1800}, {6000, 20, -3000}, {0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture = renderScene(c.view);
        keepPicture(picture, c.name);
        const int sky = countPixels(picture, 0, 340, 1024, 380, isSky);
        std::printf("%s: %d%% sky in the band above the horizon\n", c.name, sky * 100 / (1024 * 40));
        EXPECT_LT(sky, 1024 * 40 / 4);
    }
}

TEST_F(ContentViews, NeedleTurnsInsideTheDialHoleAtTheAngleOfItsSpeed) {
    for (float speed : {0.0f, 300.0f, 800.0f, 1591.0f}) {
        SCOPED_TRACE(speed);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawSpeedometer(speed);
        glFinish();
        Picture picture = scriptReadPicture();
        keepPicture(picture, "speedometer-" + std::to_string(int(speed)));
        int needle = 0, outside = 0;
        float tipDistance = 0, tipAngle = 0;
        for (int y = 500; y < 768; ++y)
            for (int x = 700; x < 1024; ++x) {
                if (!isNeedle(picture.at(x, y))) continue;
                float dx = x + 0.5f - PIVOT_X, dy = PIVOT_Y - (y + 0.5f);
                float d = std::hypot(dx, dy);
                ++needle;
                if (d > 70) ++outside;
                if (d > tipDistance) {
                    tipDistance = d;
                    tipAngle = std::atan2(dy, dx) * 180 / PI;
                }
            }
        EXPECT_GT(needle, 80);
        EXPECT_EQ(outside, 0);
        EXPECT_GT(tipDistance, 45);
        float expected = 30 - speed * 0.1f;
        float error = std::remainder(tipAngle - expected, 360.0f);
        EXPECT_LT(std::fabs(error), 4.0f) << "tip at " << tipAngle;
        // The dial's ring is centred on the pivot: it covers every direction at the same distance.
        for (int k = 0; k < 16; ++k) {
            float a = 2 * PI * k / 16;
            const uint8_t* ring =
                picture.at(int(PIVOT_X + 84 * std::cos(a)), int(PIVOT_Y - 84 * std::sin(a)));
            EXPECT_GT(ring[0] + ring[1] + ring[2], 30) << "ring gap toward " << k * 22.5f << " degrees";
            const uint8_t* beyond =
                picture.at(int(PIVOT_X + 106 * std::cos(a)), int(PIVOT_Y - 106 * std::sin(a)));
            EXPECT_EQ(beyond[0] + beyond[1] + beyond[2], 0)
                << "dial too big toward " << k * 22.5f << " degrees";
        }
    }
    Picture corner = renderScene(ChaseView{0, 30, 100, 0, -15}, true, 640);
    keepPicture(corner, "speedometer-in-race");
}

TEST_F(ContentViews, FenceStaysDarkWhereItPassesBehindTheStandings) {
    // Chase views of a car driving along the fence on its left, which then runs across the left of the
    // picture, behind the standings and the watched car's label. The fence's pixels are those that
    // change when it is left out; white text stays readable over them only if they are dark.
    Mesh hidden;
    auto withoutFence = [&](auto draw) {
        std::swap(hidden.groups, assetMeshes[MESH_FENCE].groups);
        std::swap(hidden.built, assetMeshes[MESH_FENCE].built);
        draw();
        std::swap(hidden.groups, assetMeshes[MESH_FENCE].groups);
        std::swap(hidden.built, assetMeshes[MESH_FENCE].built);
    };
    for (int mode : {0, 3, 4, 5}) {
        SCOPED_TRACE(mode);
        const ChaseView view = chaseMode(mode, -2000, 0);
        Picture with = renderDrawing(view, [] { drawTown(); });
        Picture without;
        withoutFence([&] { without = renderDrawing(view, [] { drawTown(); }); });
        keepPicture(with, "fence-mode" + std::to_string(mode));
        int fence = 0, brightest = 0;
        // The HUD's left column: the standings and the watched car's label, x 15 to 300, y 60 to 360.
        for (int y = 60; y < 360; ++y)
            for (int x = 0; x < 300; ++x) {
                const uint8_t *a = with.at(x, y), *b = without.at(x, y);
                if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
                ++fence;
                brightest = std::max(brightest, (a[0] * 30 + a[1] * 59 + a[2] * 11) / 100);
            }
        std::printf("fence in mode %d: %d pixels behind the standings, brightest %d\n", mode, fence,
                    brightest);
        EXPECT_LT(brightest, 128) << "white text over the fence loses its contrast";
    }
}

}  // namespace
