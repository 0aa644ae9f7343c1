// Start-up in a folder without assets: every step runs, in its order, and leaves the menu ready.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "assets/bitmap_font.h"
#include "race/checkpoints.h"
#include "race/mines.h"
#include "race/opponents.h"
#include "race/race_clock.h"
#include "race/taxi.h"
#include "scene/camera.h"
#include "screens/high_score.h"
#include "screens/menu_screens.h"
#include "screens/name_entry.h"
#include "shell/game_state.h"
#include "support/test_art.h"

namespace {

size_t messageIndex(const std::string& needle) {
    const auto& messages = scriptMessages();
    for (size_t i = 0; i < messages.size(); ++i)
        if (messages[i].text.find(needle) != std::string::npos) return i;
    return SIZE_MAX;
}

}  // namespace

TEST(StartUp, RunsEveryStepInItsOrder) {
    TempFolder folder;
    std::vector<char> record(36, 0);
    std::memcpy(record.data(), "VELI", 4);
    record[28] = 9;
    std::ofstream(HIGH_SCORE_PATH, std::ios::binary).write(record.data(), 36);
    menuPanel = MENU_PANEL_CREDITS;
    nameEntryActive = 1;

    scriptLoad(Journal{});
    ASSERT_TRUE(startUp(1024, 768));

    // The mines take the generator's first draws, x before z, before anything else draws.
    uint32_t state = 1;
    auto draw = [&state] {
        state = state * 214013u + 2531011u;
        return int32_t((state >> 16) & 0x7FFF);
    };
    for (int32_t i = 0; i < MINE_COUNT; ++i) {
        const float x = float(draw() % 7000 - 2100);
        const float z = float(draw() % 9000 - 1000);
        EXPECT_EQ(mines[i].x, x) << "mine " << i;
        EXPECT_EQ(mines[i].z, z) << "mine " << i;
        EXPECT_EQ(mines[i].radius, 5.0f);
    }

    Taxi fresh = {};
    setupTaxi(fresh);
    EXPECT_EQ(std::memcmp(&playerTaxi, &fresh, sizeof fresh), 0) << "the player's car at its start";
    EXPECT_EQ(opponentTable.count, OPPONENT_SLOTS);
    EXPECT_STREQ(opponentTable.entries[0].name, "Zambilo");
    EXPECT_EQ(camera.eye.x, 0.0f);
    EXPECT_EQ(camera.eye.z, 0.0f);
    EXPECT_EQ(raceClock.remaining, 350.0f);
    EXPECT_EQ(checkpointTracker.playerWins, 1);
    EXPECT_EQ(checkpointTracker.current, 0);

    // The font's lists exist, and its picture was looked for after every asset of the manifest.
    EXPECT_NE(bitmapFont.listBase, 0u);
    EXPECT_EQ(bitmapFont.fontTexture, NO_TEXTURE);
    const size_t font = messageIndex("doku/font.bmp");
    const size_t lastAsset = messageIndex("doku/araba/extra/iyuv.bin");
    ASSERT_NE(font, SIZE_MAX);
    ASSERT_NE(lastAsset, SIZE_MAX);
    EXPECT_GT(font, lastAsset);

    EXPECT_EQ(menuPanel, MENU_PANEL_INFO);
    EXPECT_EQ(nameEntryActive, 0);
    EXPECT_STREQ(nameEntry.text(), "");
    EXPECT_STREQ(highScore.playerName, "VELI");
    EXPECT_EQ(highScore.checkPoints, 9);
    EXPECT_EQ(gameState, MENU) << "start-up leaves the state alone";
}
