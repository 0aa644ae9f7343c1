// The race's marks as a player sees them in the game's own pictures: the guide arrow in every chase
// mode, the pick-up marker from across the town and the mines from the close chase view.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "content_scene.h"
#include "race/taxi.h"
#include "scene/scene_draw.h"

namespace {

// The arrow is drawn unlit in pure green: its pixels have no red and no blue at all.
bool isArrow(const uint8_t* p) {
    return p[0] == 0 && p[2] == 0 && p[1] > 40;
}

struct Extent {
    int count = 0;
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;  // inclusive
    double sumX = 0;
};

Extent arrowExtent(const Picture& picture) {
    Extent e;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (isArrow(picture.at(x, y))) {
                ++e.count;
                e.sumX += x;
                e.x0 = std::min(e.x0, x);
                e.x1 = std::max(e.x1, x);
                e.y0 = std::min(e.y0, y);
                e.y1 = std::max(e.y1, y);
            }
    return e;
}

// Arrow pixels in the columns x0..x1 (inclusive).
int arrowInColumns(const Picture& picture, int x0, int x1) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = x0; x <= x1; ++x) count += isArrow(picture.at(x, y));
    return count;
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

// Pixels where two pictures differ at all.
int changed(const Picture& a, const Picture& b) {
    int count = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        count += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
    return count;
}

// The player's car on its start place with the arrow over it, turned to `bearing`.
void drawCarWithArrow(float bearing) {
    drawTown();
    enableColourMaterial();
    Taxi player;
    setupTaxi(player);
    drawTaxi(player, 0);
    drawGuideArrow(player, bearing);
}

class ContentGuidance : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        if (!openContentScene(&failure)) FAIL() << failure;
    }
};

TEST_F(ContentGuidance, ArrowIsBigInEveryModeAndPointsWhereItIsTurned) {
    for (int mode = 0; mode < 6; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const ChaseView view = chaseMode(mode, 0, 30);
        // Ahead, as it mostly points, over the whole race scene.
        Picture ahead = renderScene(view);
        keepPicture(ahead, "arrow-mode" + std::to_string(mode));
        const Extent e = arrowExtent(ahead);
        std::printf("arrow in mode %d: %d pixels, rows %d to %d\n", mode, e.count, e.y0, e.y1);
        EXPECT_GE(e.count, 1000);
        // In the views at roof height the arrow floats above the road ahead: above the horizon.
        if (mode == 5) {
            EXPECT_LT(e.y1, 384) << "the arrow hangs in front of the road";
        }

        // Turned to the left (heading 90 faces -x) and to the right, it swings to that side of the car.
        for (float bearing : {90.0f, 270.0f}) {
            SCOPED_TRACE(bearing);
            Picture turned = renderDrawing(view, [&] { drawCarWithArrow(bearing); });
            keepPicture(turned, "arrow-mode" + std::to_string(mode) + "-" + std::to_string(int(bearing)));
            const Extent t = arrowExtent(turned);
            ASSERT_GT(t.count, 0);
            const bool left = bearing == 90.0f;
            const double centre = t.sumX / t.count;
            if (left) {
                EXPECT_LT(centre, 512 - 10);
            } else {
                EXPECT_GT(centre, 512 + 10);
            }
            // Its pointed end is the thin one, where the picture shows the whole arrow (close behind the
            // car, a sideways arrow runs out of the picture).
            if (t.x0 == 0 || t.x1 == turned.width - 1) continue;
            const int span = std::max(5, (t.x1 - t.x0) / 8);
            const int tipEnd =
                left ? arrowInColumns(turned, t.x0, t.x0 + span) : arrowInColumns(turned, t.x1 - span, t.x1);
            const int tailEnd =
                left ? arrowInColumns(turned, t.x1 - span, t.x1) : arrowInColumns(turned, t.x0, t.x0 + span);
            EXPECT_LT(tipEnd, tailEnd) << "the head's point is the arrow's narrow end";
        }
    }
}

TEST_F(ContentGuidance, MarkerShowsFromAcrossTheTownAtAnyTumble) {
    // The far chase view (mode 0) of a car at the start, the marker 3000 ahead of the eye, over the
    // skyline beyond the fence.
    const ChaseView far = chaseMode(0, 0, 30);
    const float z = 30 + far.distance - 3000;
    Picture without = renderDrawing(far, [] { drawTown(); });
    int fewest = 1 << 30;
    for (float spin : {0.0f, 25.0f, 60.0f, 97.0f, 143.0f, 211.0f, 300.0f}) {
        Picture with = renderDrawing(far, [&] {
            drawTown();
            drawCheckpointMarker(spin, 0, MARKER_Y, z);
        });
        fewest = std::min(fewest, brightened(with, without));
        if (spin == 0.0f) keepPicture(with, "marker-3000");
    }
    std::printf("marker at 3000 units: at least %d pixels\n", fewest);
    EXPECT_GE(fewest, 30);
}

// The lowest and highest rows where two pictures differ; -1 when they do not.
std::pair<int, int> changedRows(const Picture& a, const Picture& b) {
    int top = -1, bottom = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t *p = a.at(x, y), *q = b.at(x, y);
            if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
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
        Taxi taxi;
        setupTaxi(taxi);
        drawTaxi(taxi, 0);
    });
    keepPicture(car, "car-side");
    const int carTop = changedRows(car, empty).first;
    ASSERT_GE(carTop, 0) << "the car is in view";
    for (float spin : {0.0f, 45.0f, 90.0f, 135.0f, 250.0f}) {
        SCOPED_TRACE(spin);
        Picture marker = renderDrawing(side, [&] { drawCheckpointMarker(spin, 0, MARKER_Y, 30); });
        const int markerBottom = changedRows(marker, empty).second;
        ASSERT_GE(markerBottom, 0) << "the marker is in view";
        EXPECT_LT(markerBottom, carTop - 5);
    }
}

TEST_F(ContentGuidance, MineShowsFromTheCloseChaseViewOnRoadAndGrass) {
    struct Case {
        const char* name;
        float carX, carZ;  // the car the camera follows, facing -z; the mine lies 300 ahead of it
        bool grass;
    };
    const Case cases[] = {
        {"road", 180, 30, false},
        {"grass", -300, -60, true},
    };
    auto isGrass = [](const uint8_t* p) { return p[1] > p[0] + 10 && p[1] > p[2] + 30; };
    for (const Case& c : cases)
        for (int mode : {3, 4}) {
            SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
            const ChaseView view = chaseMode(mode, c.carX, c.carZ);
            Picture without = renderDrawing(view, [] { drawTown(); });
            int fewest = 1 << 30, brightest = 0;
            for (float spin : {0.0f, 100.0f, 200.0f, 300.0f}) {
                Picture with = renderDrawing(view, [&] {
                    drawTown();
                    Mine mine = {spin, 5, c.carX, 0, c.carZ - 300, 0};
                    drawMine(mine, RACE_TOWN_DROP);
                });
                fewest = std::min(fewest, changed(with, without));
                brightest = std::max(brightest, brightened(with, without, 60));
                if (spin == 0.0f)
                    keepPicture(with, std::string("mine-300-") + c.name + "-mode" + std::to_string(mode));
            }
            // What lies round the mine: the ground beside it, where the picture did not change.
            Picture with = renderDrawing(view, [&] {
                drawTown();
                Mine mine = {0, 5, c.carX, 0, c.carZ - 300, 0};
                drawMine(mine, RACE_TOWN_DROP);
            });
            const auto rows = changedRows(with, without);
            ASSERT_GE(rows.first, 0);
            EXPECT_EQ(isGrass(without.at(512, std::min(767, rows.second + 4))), c.grass)
                << "the mine lies on " << c.name;
            std::printf("mine at 300 on %s, mode %d: at least %d pixels, %d of them bright\n", c.name, mode,
                        fewest, brightest);
            EXPECT_GE(fewest, 20);
            EXPECT_GT(brightest, 0) << "its spikes shine";
        }
}

}  // namespace
