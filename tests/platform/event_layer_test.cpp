// The event layer records whatever it hands the game, whichever backend reads the system: a journal played
// through the scripted backend with ZARVOLA_JOURNAL set comes back as the same journal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/journal.h"
#include "screens/pointer_path.h"
#include "support/game_run.h"
#include "support/journal_builder.h"

TEST(EventLayer, AJournalPlayedWithRecordingOnIsRecordedAsItWasPlayed) {
    // Frames start at 4000 ms on the journal's clock, 17 ms apart, as with the other builders here
    // that take a start and a step.
    JournalBuilder j(4000, 17);
    PointerPath pointer(j);
    // Typing, a resize, a pointer move, a gamepad with a button and an axis, and keys held across
    // a changed step all go through the one run, so each kind of input must come back as played.
    j.frames(2).type("ab").resizeTo(800, 600).frames(1);
    pointer.moveTo(300, 200);
    j.gamepad(true).holdPad(GAMEPAD_A).padAxis(GAMEPAD_LEFT_X, -1234).frames(2).gamepad(false);
    j.tap(SCAN_ENTER).hold(SCAN_UP).step(33).frames(5).hold(SCAN_LEFT_CTRL).frames(3);
    Journal played = j.journal();
    // The pointer's start is set on the finished journal; the recorded header must carry it over
    // unchanged.
    played.pointerStartX = 40;
    played.pointerStartY = 50;
    const std::string path = testing::TempDir() + "event_layer_recorded.journal";
    // A file left from an earlier run would be read back below as if this run had written it.
    std::remove(path.c_str());
    setenv("ZARVOLA_JOURNAL", path.c_str(), 1);
    const GameRun run = runGame(played);
    // Recording stays on only for this one run, so later tests in the process do not record.
    unsetenv("ZARVOLA_JOURNAL");
    ASSERT_EQ(run.exitCode, 0);

    Journal recorded;
    ASSERT_TRUE(loadJournal(&recorded, path));
    EXPECT_EQ(recorded.pointerStartX, 40);
    EXPECT_EQ(recorded.pointerStartY, 50);
    // Every frame as it was played, and one more: the run's end, a copy of the last with no events.
    ASSERT_EQ(recorded.frames.size(), played.frames.size() + 1);
    // Only the played frames are compared here; the extra end frame is checked after the loop.
    for (size_t i = 0; i < played.frames.size(); ++i) {
        const JournalFrame& a = recorded.frames[i];
        const JournalFrame& b = played.frames[i];
        EXPECT_EQ(a.clockMs, b.clockMs) << "frame " << i;
        // An assertion, so the inner loop never indexes past the shorter of the two event lists.
        ASSERT_EQ(a.events.size(), b.events.size()) << "frame " << i;
        for (size_t k = 0; k < a.events.size(); ++k) {
            EXPECT_EQ(a.events[k].type, b.events[k].type) << "frame " << i;
            EXPECT_EQ(a.events[k].key, b.events[k].key) << "frame " << i;
            EXPECT_EQ(a.events[k].width, b.events[k].width) << "frame " << i;
        }
        // The snapshots are fixed-size arrays, compared byte for byte.
        EXPECT_EQ(std::memcmp(a.keyboard, b.keyboard, sizeof a.keyboard), 0) << "frame " << i;
        EXPECT_EQ(a.mouse.dx, b.mouse.dx) << "frame " << i;
        EXPECT_EQ(a.mouse.dy, b.mouse.dy) << "frame " << i;
        EXPECT_EQ(std::memcmp(a.mouse.buttons, b.mouse.buttons, sizeof a.mouse.buttons), 0) << "frame " << i;
        EXPECT_EQ(a.gamepadPlugged, b.gamepadPlugged) << "frame " << i;
        EXPECT_EQ(std::memcmp(a.gamepad.buttons, b.gamepad.buttons, sizeof a.gamepad.buttons), 0)
            << "frame " << i;
        EXPECT_EQ(std::memcmp(a.gamepad.axes, b.gamepad.axes, sizeof a.gamepad.axes), 0) << "frame " << i;
        EXPECT_EQ(a.focused, b.focused) << "frame " << i;
        EXPECT_EQ(a.joystickPlugged, b.joystickPlugged) << "frame " << i;
    }
    // The end frame holds no events and keeps the clock of the last played frame.
    EXPECT_TRUE(recorded.frames.back().events.empty());
    EXPECT_EQ(recorded.frames.back().clockMs, played.frames.back().clockMs);
}
