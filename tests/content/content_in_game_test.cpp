// The whole game run over the generated folder: it loads every file without a message and shows them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "content_scene.h"
#include "support/game_run.h"
#include "support/journal_builder.h"

namespace {

TEST(ContentInGame, MenuAndRaceRunOnTheGeneratedFolderWithoutAMessage) {
    ASSERT_EQ(chdir((assetFolder() + "/..").c_str()), 0);
    // Menu frames with the pointer moved onto the first button, then a race driven straight ahead.
    JournalBuilder j(1000, 20);
    j.frames(5).moveMouse(780, 200).frames(10);
    const int raceStart = j.frameCount() + 3;
    j.tap(SCAN_ENTER).frames(1).hold(SCAN_UP).frames(90);
    std::map<int, Picture> kept;
    const std::map<int, std::string> wanted = {
        {12, "game-menu"}, {raceStart + 2, "game-race-start"}, {raceStart + 80, "game-race-driving"}};
    scriptOnSwap([&](int frame) {
        if (wanted.count(frame)) kept[frame] = scriptReadPicture();
    });
    GameRun run = runGame(j.journal());
    scriptOnSwap(nullptr);
    for (const RecordedMessage& message : scriptMessages())
        ADD_FAILURE() << message.caption << ": " << message.text;
    ASSERT_EQ(kept.size(), wanted.size());
    for (const auto& [frame, picture] : kept) keepPicture(picture, wanted.at(frame));
    // The race picture is the generated town: no frame shows only the clear colour below the horizon.
    const Picture& driving = kept.at(raceStart + 80);
    int sky = 0;
    for (int y = 500; y < 768; ++y)
        for (int x = 0; x < 700; ++x) {
            const uint8_t* p = driving.at(x, y);
            sky += p[0] == 128 && p[1] == 153 && p[2] == 204;
        }
    EXPECT_EQ(sky, 0);
}

TEST(ContentInGame, ArrowShowsInEveryCameraModeMidRace) {
    ASSERT_EQ(chdir((assetFolder() + "/..").c_str()), 0);
    // A race driven for a while, turning now and then, then each camera mode in turn (the car starts in
    // mode 3; C steps through 4, 5, 0, 1 and 2).
    JournalBuilder j(1000, 20);
    j.frames(3).tap(SCAN_ENTER).frames(1).hold(SCAN_UP).frames(120);
    j.hold(SCAN_LEFT)
        .frames(25)
        .lift(SCAN_LEFT)
        .frames(100)
        .hold(SCAN_RIGHT)
        .frames(15)
        .lift(SCAN_RIGHT)
        .frames(60);
    std::map<int, int> modeAt;  // frame -> camera mode shown
    modeAt[j.frameCount() - 1] = 3;
    for (int mode : {4, 5, 0, 1, 2}) {
        j.tap(SCAN_C).frames(6);
        modeAt[j.frameCount() - 1] = mode;
    }
    std::map<int, Picture> kept;
    scriptOnSwap([&](int frame) {
        if (modeAt.count(frame)) kept[frame] = scriptReadPicture();
    });
    runGame(j.journal());
    scriptOnSwap(nullptr);
    ASSERT_EQ(kept.size(), modeAt.size());
    for (const auto& [frame, picture] : kept) {
        const int mode = modeAt.at(frame);
        keepPicture(picture, "game-midrace-mode" + std::to_string(mode));
        // The arrow is drawn unlit in pure green: no red and no blue.
        int arrow = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const uint8_t* p = picture.at(x, y);
                arrow += p[0] == 0 && p[2] == 0 && p[1] > 40;
            }
        std::printf("arrow mid-race in mode %d: %d pixels\n", mode, arrow);
        // Seen, and pointing without hiding the picture: at most 4% of it.
        EXPECT_GE(arrow, 100) << "mode " << mode;
        EXPECT_LE(arrow, picture.width * picture.height / 25) << "mode " << mode;
    }
}

}  // namespace
