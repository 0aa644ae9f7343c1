// Start-up in a folder without assets: every step runs, in its order, and leaves the menu ready.
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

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
    EXPECT_EQ(gameState, MENU) << "the state a run begins in, before anything runs";
    gameState = PAUSED;  // any state but the first, so that a start-up that set one would show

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
        EXPECT_EQ(raceWorld.mines[i].x, x) << "mine " << i;
        EXPECT_EQ(raceWorld.mines[i].z, z) << "mine " << i;
        EXPECT_EQ(raceWorld.mines[i].radius, 5.0f);
    }

    Taxi fresh = {};
    setupTaxi(raceWorld, fresh);
    EXPECT_EQ(std::memcmp(&raceWorld.playerTaxi, &fresh, sizeof fresh), 0) << "the player's car at its start";
    EXPECT_EQ(raceWorld.opponentTable.count, OPPONENT_SLOTS);
    EXPECT_STREQ(raceWorld.opponentTable.entries[0].name, "Zambilo");
    EXPECT_EQ(camera.eye.x, 0.0f);
    EXPECT_EQ(camera.eye.z, 0.0f);
    EXPECT_EQ(raceWorld.raceClock.remaining, 350.0f);
    EXPECT_EQ(raceWorld.checkpointTracker.playerWins, 1);
    EXPECT_EQ(raceWorld.checkpointTracker.current, 0);

    // The font's lists exist, and its picture was looked for after every asset of the manifest.
    EXPECT_NE(bitmapFont.glyphs, 0u);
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
    EXPECT_EQ(gameState, PAUSED) << "start-up leaves the state alone";
}

// Every file of the asset folder, the checkpoint file, the sounds and the record, replaced by a FIFO:
// start-up takes each as a file that cannot be opened, with the usual messages, and does not wait for a
// writer.
TEST(StartUp, FifosInPlaceOfTheAssetsAreTakenAsMissingFilesWithoutWaiting) {
    const char* assets = std::getenv("ZARVOLA_ASSETS");
    ASSERT_NE(assets, nullptr);
    ASSERT_TRUE(std::filesystem::is_directory(assets)) << assets;
    TempFolder folder;
    std::set<std::string> named;  // the images and meshes, each of which must be reported
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = std::filesystem::relative(entry.path(), assets).string();
        const std::string path = "doku/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
        const std::string extension = entry.path().extension().string();
        if (extension == ".bmp" || extension == ".bin") named.insert(path);
    }
    ASSERT_EQ(mkfifo(HIGH_SCORE_PATH, 0644), 0);
    ASSERT_TRUE(std::filesystem::is_fifo(CHECKPOINT_PATH));
    ASSERT_GT(named.size(), 30u) << "the asset folder holds the manifest's images and meshes";

    highScore = {};
    scriptLoad(Journal{});
    alarm(60);  // a reader that waits on a FIFO ends the case here
    ASSERT_TRUE(startUp(1024, 768));
    alarm(0);

    std::set<std::string> reported;
    for (const RecordedMessage& m : scriptMessages()) {
        for (const char* prefix : {"Failed to open DIB file ", "Failed to open mesh file "}) {
            if (m.text.rfind(prefix, 0) != 0) continue;
            std::string path = m.text.substr(std::strlen(prefix));
            path = path.substr(0, path.find_last_of('.'));  // ".\n" or "."
            EXPECT_TRUE(reported.insert(path).second) << "reported twice: " << path;
        }
    }
    EXPECT_EQ(reported, named);
    EXPECT_NE(messageIndex("Couldn't open 'doku/ses/czetekno.mp3'"), SIZE_MAX)
        << "the music, as when missing";
    EXPECT_EQ(raceWorld.checkpointTracker.count, 0) << "no checkpoint is taken from a FIFO";
    const HighScoreRecord zero = {};
    EXPECT_EQ(std::memcmp(&highScore, &zero, sizeof zero), 0) << "no record is read from a FIFO";
}
