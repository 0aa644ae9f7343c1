// The HUD reads over the town: every line's ink stands out from the picture just around it, in every camera
// view, at the start of a race and in the middle of one, over the generated assets.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gl_window.h"
#include "platform/script.h"
#include "render/render.h"
#include "screens/buttons.h"
#include "screens/hud.h"
#include "shell/game_state.h"
#include "support/asset_folder.h"
#include "support/journal_builder.h"

namespace {

// The record the race frame drew its HUD with: the clock's rate and slow motion as they stand before the
// swap.
FrameRecord shownFrame() {
    FrameRecord frame;
    frame.fps = glWindow.clock.fps;
    frame.slowMotion = glWindow.clock.slowMotion != 0;
    frame.width = glWindow.width;
    frame.height = glWindow.height;
    return frame;
}

constexpr int CAMERA_VIEWS = 6;
constexpr double WCAG_AA = 4.5;  // the contrast ratio normal-size text needs

// WCAG relative luminance of an sRGB pixel.
double luminance(const uint8_t* rgb) {
    auto linear = [](uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[size_t(fraction * double(values.size() - 1))];
}

struct LineContrast {
    std::string text;
    double ratio;
    int glyphPixels, aroundPixels;
};

// A frame as the player saw it, and the same frame's HUD lines printed alone over black: where the ink is.
struct Shot {
    std::string name;
    Picture picture;
    Picture ink;
    std::vector<HudLine> lines;
};

// The ink is the pixels the glyphs light at least three quarters of the way; the pixels around it are those
// of the line's box, a pixel more on each side, that no glyph touches at all. The text's contrast is that of
// its darker ink (tenth percentile) against the brighter surroundings (ninetieth).
LineContrast contrastOf(const Shot& shot, const HudLine& line) {
    const float scale = line.style == LARGE_TEXT ? 1.8f : 1.0f;
    const int left = int(line.x) - 1;
    const int right =
        int(line.x + ((float(std::strlen(line.text)) - 1) * GLYPH_ADVANCE + GLYPH_SIZE) * scale) + 1;
    const int top = int(line.y - GLYPH_SIZE * scale) - 1;
    const int bottom = int(line.y) + 1;
    std::vector<double> glyph, around;
    for (int y = std::max(top, 0); y < std::min(bottom, shot.picture.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, shot.picture.width); ++x) {
            const uint8_t* ink = shot.ink.at(x, y);
            const int strength = std::max({ink[0], ink[1], ink[2]});
            if (strength >= 192) {
                glyph.push_back(luminance(shot.picture.at(x, y)));
                continue;
            }
            bool touched = false;
            for (int dy = -1; dy <= 1 && !touched; ++dy)
                for (int dx = -1; dx <= 1 && !touched; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= shot.ink.width || ny >= shot.ink.height) continue;
                    const uint8_t* n = shot.ink.at(nx, ny);
                    touched = std::max({n[0], n[1], n[2]}) > 8;
                }
            if (!touched) around.push_back(luminance(shot.picture.at(x, y)));
        }
    }
    LineContrast result{line.text, 0.0, int(glyph.size()), int(around.size())};
    if (glyph.empty() || around.empty()) return result;
    const double text = percentile(glyph, 0.1), background = percentile(around, 0.9);
    result.ratio = (std::max(text, background) + 0.05) / (std::min(text, background) + 0.05);
    return result;
}

}  // namespace

TEST(HudContrast, EveryLineReadsInEveryCameraViewAtTheStartAndMidRace) {
    AssetFolder folder;
    ASSERT_TRUE(folder.ready()) << "needs the generated assets";

    // The race starts; each view is shown for a few frames and kept, then C moves to the next. Half the
    // race is then driven in a tiny corner of the window at ten frames a second, full throttle, and the
    // six views are kept again over whatever the town and the standings show by then.
    JournalBuilder journal(1000, 20);
    journal.frames(2).tap(SCAN_ENTER).frames(3);
    std::map<int, std::string> keep;
    auto sixViews = [&](const std::string& when) {
        for (int view = 0; view < CAMERA_VIEWS; ++view) {
            journal.frames(3);
            keep[journal.frameCount()] = when + "_view" + std::to_string(view);
            journal.frames(1).tap(SCAN_C);
        }
    };
    sixViews("start");
    journal.resizeTo(32, 24).hold(SCAN_UP).step(100).frames(1750).lift(SCAN_UP);
    journal.step(20).resizeTo(1024, 768).frames(2);
    sixViews("mid");
    journal.frames(1);

    std::vector<Shot> shots;
    std::vector<int32_t> states;
    scriptLoad(journal.journal());
    scriptOnFrameStart([&](int) { states.push_back(gameState); });
    scriptOnSwap([&](int frame) {
        const auto wanted = keep.find(frame);
        if (wanted == keep.end() || gameState != RACING) return;
        Shot shot;
        shot.name = wanted->second;
        shot.picture = scriptReadPicture();
        HudLine lines[HUD_MAX_LINES];
        const int32_t count = formatHudLines(raceWorld, shownFrame(), lines);
        shot.lines.assign(lines, lines + count);
        // The same lines alone over black, in this frame's back buffer: the next frame clears it anyway.
        GLfloat clearColour[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderOverlay(true);
        for (const HudLine& line : shot.lines)
            bitmapFont.print(glWindow.height, line.x, line.y, line.style, 0.0f, line.text);
        renderOverlay(false);
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        shot.ink = scriptReadPicture();
        shots.push_back(std::move(shot));
    });
    gameMain();
    scriptOnSwap(nullptr);
    scriptOnFrameStart(nullptr);
    ASSERT_EQ(shots.size(), keep.size()) << "every view was kept in the race";

    const char* out = std::getenv("ZARVOLA_SHOTS");
    LineContrast worst{"", 1e9, 0, 0};
    std::string worstShot;
    for (const Shot& shot : shots) {
        if (out) writePng(shot.picture, std::string(out) + "/hud_" + shot.name + ".png");
        ASSERT_EQ(shot.picture.width, 1024) << shot.name;
        for (const HudLine& line : shot.lines) {
            const LineContrast c = contrastOf(shot, line);
            EXPECT_GT(c.glyphPixels, 0) << shot.name << ": \"" << c.text << "\" shows no ink";
            EXPECT_GT(c.aroundPixels, 0) << shot.name << ": \"" << c.text << "\"";
            EXPECT_GE(c.ratio, WCAG_AA) << shot.name << ": \"" << c.text << "\"";
            if (c.ratio < worst.ratio) worst = c, worstShot = shot.name;
        }
    }
    std::printf("worst HUD line: \"%s\" in %s, contrast %.2f:1\n", worst.text.c_str(), worstShot.c_str(),
                worst.ratio);
}
