// Whole sessions over the generated assets: a run that records every frame, and a reader of the game's
// font that tells which text a picture shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/script.h"
#include "support/asset_folder.h"
#include "support/game_run.h"
#include "support/journal_builder.h"
#include "support/test_art.h"

// What the game looked like as each frame began, and the pictures asked for.
struct JourneyRun {
    std::vector<int32_t> statesBeforeFrame;  // gameState as each frame began
    std::vector<uint32_t> effectsBefore;     // soundSystem.effectsStarted as each frame began
    std::map<int, Picture> pictures;         // by journal frame, for the frames asked for that swapped
    int exitCode = -1;
};

// Runs gameMain over the journal; `beforeFrame` and `afterSwap` see the game as each frame begins and
// as each drawn frame is about to be shown. The hooks observe; they never change the game.
JourneyRun runJourney(const JournalBuilder& journal, const std::set<int>& keep,
                      std::function<void(int)> beforeFrame = nullptr,
                      std::function<void(int)> afterSwap = nullptr);

std::vector<uint8_t> fileBytes(const std::string& path);

// The game's font image (doku/font.bmp of the working folder), to read printed text back from pictures.
class FontReader {
public:
    // Loads the image; ok() is false when it cannot be read.
    FontReader();
    bool ok() const { return !level.empty(); }
    // The share of the text's full-ink pixels that are white in the picture, for a text printed at
    // (x, y) (left end, lower edge of the glyphs, window pixels from the top) with the given scale.
    // Full ink is where the filtered glyph image is (nearly) white: the game's blending turns the
    // picture white there whatever lies behind.
    double inkShown(const Picture& picture, float x, float y, float scale, const std::string& text) const;

private:
    // The glyph image of `character` filtered at (u, v) texels from its cell's top-left corner.
    float sample(int character, float u, float v) const;
    std::vector<uint8_t> level;  // 256 by 256, the darkest channel of the font image, top row first
};

// The big HUD lines are printed at scale 1.8, the others at 1.
constexpr float HUD_LARGE_SCALE = 1.8f;

// A journey over the generated asset folder, skipped where there is none, that reads printed text back.
class JourneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!folder.ready()) GTEST_SKIP() << "no generated asset folder";
        ASSERT_TRUE(font.ok()) << "the generated font image cannot be read";
    }
    AssetFolder folder;
    FontReader font;
};
