// Journals on disk: what is saved comes back whole, and a damaged file is refused without harm.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "input/input_devices.h"
#include "platform/journal.h"
#include "platform/script.h"
#include "shell/game_state.h"
#include "support/game_run.h"
#include "support/journal_builder.h"

namespace {
std::string tempPath(const char* name) {
    return testing::TempDir() + name;
}

bool sameFrame(const JournalFrame& a, const JournalFrame& b) {
    if (a.events.size() != b.events.size()) return false;
    for (size_t i = 0; i < a.events.size(); ++i)
        if (a.events[i].type != b.events[i].type || a.events[i].key != b.events[i].key ||
            a.events[i].width != b.events[i].width || a.events[i].height != b.events[i].height)
            return false;
    return std::memcmp(a.keyboard, b.keyboard, sizeof a.keyboard) == 0 && a.mouse.dx == b.mouse.dx &&
           a.mouse.dy == b.mouse.dy &&
           std::memcmp(a.mouse.buttons, b.mouse.buttons, sizeof a.mouse.buttons) == 0 &&
           std::memcmp(a.joystick.buttons, b.joystick.buttons, sizeof a.joystick.buttons) == 0 &&
           a.joystickPlugged == b.joystickPlugged && a.focused == b.focused && a.clockMs == b.clockMs;
}
}  // namespace

TEST(JournalFile, RoundTripKeepsEveryFrame) {
    JournalBuilder j(123, 17);
    j.hold(SCAN_W)
        .moveMouse(-5, 9)
        .holdMouse(0)
        .frames(2)
        .type("Ay\xFE")
        .resizeTo(1024, 768)
        .focus(false)
        .frames(1)
        .focus(true)
        .joystick(true)
        .holdJoystick(9)
        .close()
        .frames(1);
    Journal journal = j.journal();
    journal.pointerStartX = 512;
    journal.pointerStartY = -3;
    const std::string path = tempPath("round_trip.journal");
    ASSERT_TRUE(saveJournal(journal, path));
    Journal loaded;
    ASSERT_TRUE(loadJournal(&loaded, path));
    ASSERT_EQ(loaded.frames.size(), journal.frames.size());
    for (size_t i = 0; i < journal.frames.size(); ++i)
        EXPECT_TRUE(sameFrame(loaded.frames[i], journal.frames[i])) << i;
    EXPECT_EQ(loaded.pointerStartX, 512);
    EXPECT_EQ(loaded.pointerStartY, -3);
}

TEST(JournalFile, DamagedFilesAreRefusedAndLeaveTheJournalAlone) {
    JournalBuilder j;
    j.type("abc").frames(3);
    const std::string path = tempPath("whole.journal");
    ASSERT_TRUE(saveJournal(j.journal(), path));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 20u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string badMagic = bytes;
    badMagic[0] = 'X';
    std::string hugeCount = bytes;
    hugeCount[8] = hugeCount[9] = hugeCount[10] = hugeCount[11] = char(0xFF);
    const Case cases[] = {{"empty", ""},
                          {"cut in the header", bytes.substr(0, 10)},
                          {"cut in a frame", bytes.substr(0, bytes.size() - 5)},
                          {"wrong magic", badMagic},
                          {"absurd frame count", hugeCount}};
    for (const Case& c : cases) {
        const std::string damaged = tempPath("damaged.journal");
        std::ofstream(damaged, std::ios::binary) << c.bytes;
        Journal loaded;
        loaded.pointerStartX = 77;
        EXPECT_FALSE(loadJournal(&loaded, damaged)) << c.name;
        EXPECT_TRUE(loaded.frames.empty()) << c.name;
        EXPECT_EQ(loaded.pointerStartX, 77) << c.name;
    }
    Journal missing;
    EXPECT_FALSE(loadJournal(&missing, tempPath("no_such.journal")));
}

// The replay tool's road: a journal from disk run through the game's main. Mouse counts at the ends of the
// 32-bit range reach the pointer without overflow (the sanitizer build stops on any) and stay in bounds.
TEST(JournalFile, ExtremeMouseMovesReplayToTheEndWithThePointerInItsRectangle) {
    JournalBuilder j;
    j.frames(1).moveMouse(INT32_MIN, INT32_MAX).frames(1).moveMouse(INT32_MAX, INT32_MIN).frames(1);
    j.moveMouse(INT32_MIN, INT32_MIN).frames(1);
    const std::string path = tempPath("extreme.journal");
    ASSERT_TRUE(saveJournal(j.journal(), path));
    Journal loaded;
    ASSERT_TRUE(loadJournal(&loaded, path));
    ASSERT_EQ(loaded.frames[1].mouse.dx, INT32_MIN);
    std::vector<std::pair<int32_t, int32_t>> pointer;
    scriptOnSwap([&](int) { pointer.emplace_back(inputDevices.pointerX, inputDevices.pointerY); });
    GameRun run = runGame(loaded);
    scriptOnSwap(nullptr);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.statesBeforeFrame, (std::vector<int32_t>{MENU, MENU, MENU, MENU}));
    // The start-up rectangle is 0..1014 by 0..763; a bound reached from above stops one short of it.
    EXPECT_EQ(pointer, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 762}, {1013, 0}, {0, 0}}));
}
