// The journeys' recording run and the font reader.
#include "journeys/journey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "assets/bmp_decoder.h"
#include "audio/sound_system.h"
#include "shell/game_state.h"

JourneyRun runJourney(const JournalBuilder& journal, const std::set<int>& keep,
                      std::function<void(int)> beforeFrame, std::function<void(int)> afterSwap) {
    JourneyRun run;
    scriptLoad(journal.journal());
    // The game state and the effect count are recorded before the caller's hook, so they show the
    // frame as it began.
    scriptOnFrameStart([&](int frame) {
        run.statesBeforeFrame.push_back(gameState);
        run.effectsBefore.push_back(soundSystem.effectsStarted);
        if (beforeFrame) beforeFrame(frame);
    });
    scriptOnSwap([&](int frame) {
        if (keep.count(frame)) run.pictures[frame] = scriptReadPicture();
        if (afterSwap) afterSwap(frame);
    });
    run.exitCode = gameMain();
    // Clearing the hooks matters because the lambdas capture `run` and the caller's functions by
    // reference, and both end with this call.
    scriptOnSwap(nullptr);
    scriptOnFrameStart(nullptr);
    // For a look at what the test saw: $ZARVOLA_SHOTS/<test>_<frame>.png.
    if (const char* out = std::getenv("ZARVOLA_SHOTS")) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = test ? std::string(test->name()) : "journey";
        for (const auto& [frame, picture] : run.pictures)
            writePng(picture, std::string(out) + "/" + name + "_" + std::to_string(frame) + ".png");
    }
    return run;
}

// A missing file gives an empty vector, because the failed stream's iterator equals the end
// iterator.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {
// A 256-pixel square of 16-pixel cells holds a 16 by 16 grid of characters, indexed by byte value.
constexpr int FONT_SIDE = 256;
constexpr int CELL = 16;

bool isWhite(const Picture& picture, int x, int y) {
    const Rgb c = pixelAt(picture, x, y);
    // Points outside the picture never count as white.
    return c != OUTSIDE_PICTURE && c.r >= 245 && c.g >= 245 && c.b >= 245;
}
}  // namespace

FontReader::FontReader() {
    ImageRecord image;
    // On failure `level` stays empty, so ok() is false and inkShown returns 0.
    if (!loadBmpImage("doku/font.bmp", &image) || image.width != FONT_SIDE || image.height != FONT_SIDE)
        return;
    level.assign(size_t(FONT_SIDE) * FONT_SIDE, 0);
    for (int row = 0; row < FONT_SIDE; ++row)
        for (int x = 0; x < FONT_SIDE; ++x) {
            // The decoder hands the bottom row first.
            const uint8_t* p = &image.pixels[(size_t(FONT_SIDE - 1 - row) * FONT_SIDE + x) * 3];
            // The darkest channel, so a texel counts as ink only if all three channels are bright.
            level[size_t(row) * FONT_SIDE + x] = std::min({p[0], p[1], p[2]});
        }
}

float FontReader::sample(int character, float u, float v) const {
    // Bilinear, as the texture is filtered, over texel centres; outside the cell counts as no ink.
    const int left = (character % 16) * CELL;
    const int top = (character / 16) * CELL;
    // Texel centres sit at +0.5, so u = 0.5 reads texel 0 exactly, with no blend.
    const float tu = u - 0.5f, tv = v - 0.5f;
    const int u0 = int(std::floor(tu)), v0 = int(std::floor(tv));
    const float fu = tu - float(u0), fv = tv - float(v0);
    auto texel = [&](int x, int y) -> float {
        // Texels outside the cell read as no ink, so neighbouring glyphs never bleed in.
        if (x < 0 || y < 0 || x >= CELL || y >= CELL) return 0.0f;
        return float(level[size_t(top + y) * FONT_SIDE + left + x]);
    };
    return (texel(u0, v0) * (1 - fu) + texel(u0 + 1, v0) * fu) * (1 - fv) +
           (texel(u0, v0 + 1) * (1 - fu) + texel(u0 + 1, v0 + 1) * fu) * fv;
}

double FontReader::inkShown(const Picture& picture, float x, float y, float scale,
                            const std::string& text) const {
    if (!ok()) return 0.0;
    int solid = 0, white = 0;
    // At scale 1.8 each glyph box is 28.8 pixels wide, and characters advance by 18 pixels.
    const float side = CELL * scale;
    for (size_t i = 0; i < text.size(); ++i) {
        const int character = uint8_t(text[i]);
        const float left = x + 10.0f * scale * float(i);
        const float top = y - side;
        for (int py = int(std::floor(top)); py < int(std::ceil(y)); ++py)
            for (int px = int(std::floor(left)); px < int(std::ceil(left + side)); ++px) {
                // The glyph image under this pixel's centre.
                const float u = (float(px) + 0.5f - left) / scale;
                const float v = (float(py) + 0.5f - top) / scale;
                if (u < 0 || v < 0 || u >= CELL || v >= CELL) continue;
                // Only near-full ink (at least 252) is counted, where the blending turns the
                // picture white whatever lies behind.
                if (sample(character, u, v) < 252.0f) continue;
                ++solid;
                white += isWhite(picture, px, py);
            }
    }
    // If no pixel counts as full ink, as with only spaces, the result is 0 rather than a division
    // by zero.
    return solid ? double(white) / solid : 0.0;
}
