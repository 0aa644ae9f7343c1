// The frame clock: frame time, slow motion and the frames-per-second window.
#include "platform/frame_clock.h"

#include <gtest/gtest.h>

#include "platform/script.h"
#include "support/journal_builder.h"

namespace {
// Ticks the clock once per journal frame at the frame's clock reading.
void tickThrough(FrameClock& clock, const Journal& journal, int frames) {
    scriptLoad(journal);
    WindowEvent e;
    for (int i = 0; i < frames; ++i) {
        while (platformPollEvent(&e)) {
        }
        clock.tick();
    }
}
}  // namespace

TEST(FrameClock, FirstTickMeasuresFromZeroAndClosesAWindowAtOnce) {
    FrameClock clock = {};
    JournalBuilder j(5000, 20);
    tickThrough(clock, j.frames(2).journal(), 1);
    EXPECT_FLOAT_EQ(clock.frameTime, 5.0f);
    EXPECT_NEAR(clock.fps, 0.2f, 1e-6f);  // one frame over five seconds
    EXPECT_EQ(clock.frameCount, 0.0f);
}

TEST(FrameClock, SlowMotionIsATenthOfRealTime) {
    FrameClock clock = {};
    clock.slowMotion = 1;
    JournalBuilder j(1000, 50);
    tickThrough(clock, j.frames(3).journal(), 3);
    EXPECT_NEAR(clock.frameTime, 0.005f, 1e-6f);
}

TEST(FrameClock, WindowClosesOnlyStrictlyAfterOneSecond) {
    FrameClock clock = {};
    JournalBuilder j(1000, 500);
    const Journal& journal = j.frames(5).journal();
    // A first frame at exactly 1.0 s does not close the window that began at 0.
    tickThrough(clock, journal, 1);
    EXPECT_EQ(clock.fpsWindowStartMs, 0u);
    EXPECT_EQ(clock.frameCount, 1.0f);
    EXPECT_EQ(clock.fps, 0.0f);
    // At 1.5 s it closes with both frames counted.
    scriptLoad(journal);
    FrameClock replay = {};
    tickThrough(replay, journal, 2);
    EXPECT_NEAR(replay.fps, 2.0f / 1.5f, 1e-5f);
    EXPECT_EQ(replay.fpsWindowStartMs, 1500u);
    EXPECT_EQ(replay.frameCount, 0.0f);
    // 2.0 and 2.5 s stay in the window; 3.0 s closes it with three frames.
    FrameClock full = {};
    tickThrough(full, journal, 4);
    EXPECT_EQ(full.frameCount, 2.0f);
    FrameClock last = {};
    tickThrough(last, journal, 5);
    EXPECT_NEAR(last.fps, 2.0f, 1e-5f);
    EXPECT_EQ(last.frameCount, 0.0f);
}
