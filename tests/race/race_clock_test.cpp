// The race clock: whole seconds of the platform clock, one in ten in slow motion, one tick per frame.
#include "race/race_clock.h"

#include <gtest/gtest.h>

#include "race/race_world.h"

namespace {

TEST(RaceClock, StartValues) {
    RaceWorld world;
    world.raceClock.remaining = 12.0f;
    world.raceClock.lastTick = 99.0f;
    world.raceClock.cash = 7;
    resetRaceClock(world.raceClock);
    EXPECT_EQ(world.raceClock.remaining, 350.0f);
    EXPECT_EQ(world.raceClock.lastTick, 0.0f);
    EXPECT_EQ(world.raceClock.now, 0.0f);
    EXPECT_EQ(world.raceClock.cash, 0);
    EXPECT_EQ(world.raceClock.checkpointTally, 0);
}

TEST(RaceClock, TicksOncePerSecondOfRealTimeAndOncePerTenInSlowMotion) {
    RaceWorld world;
    initRaceClock(world.raceClock);
    struct Step {
        uint32_t ms;
        bool slow;
        float remaining;
    };
    // In order: each row continues from the rows before it.
    const Step steps[] = {
        {5000, false, 349.0f},  // the first frame after a reset ticks at once
        {5999, false, 349.0f},  {6000, false, 348.0f},  {6500, false, 348.0f},
        {9000, false, 347.0f},  // three seconds late still takes only one
        {9999, false, 347.0f},  {10000, false, 346.0f}, {15000, true, 346.0f},
        {19999, true, 346.0f},  {20000, true, 345.0f},  {29999, true, 345.0f},
        {30000, false, 344.0f}, {30999, false, 344.0f},
    };
    for (const Step& s : steps) {
        tickRaceClock(world.raceClock, s.ms, s.slow);
        EXPECT_EQ(world.raceClock.remaining, s.remaining) << "at " << s.ms << (s.slow ? " slow" : "");
        EXPECT_EQ(world.raceClock.now, float(s.ms));
    }
}

TEST(RaceClock, SecondElapsedMovesTheLastTickOnlyWhenItFires) {
    RaceWorld world;
    initRaceClock(world.raceClock);
    EXPECT_TRUE(secondElapsed(world.raceClock, 2500, false));
    EXPECT_EQ(world.raceClock.lastTick, 2500.0f);
    EXPECT_FALSE(secondElapsed(world.raceClock, 3000, false));
    EXPECT_EQ(world.raceClock.lastTick, 2500.0f);
    EXPECT_TRUE(secondElapsed(world.raceClock, 3500, false));
    EXPECT_EQ(world.raceClock.lastTick, 3500.0f);
}

// A race that starts just after the clock wraps (readings below a second, or ten in slow motion) takes its
// first second at once like any other, and counts on across the next wrap.
TEST(RaceClock, TheFirstSecondGoesAtOnceWhateverTheClockReads) {
    const struct {
        uint32_t startMs;
        bool slow;
    } cases[] = {{200, false}, {0, false}, {9000, true}, {0u - 300u, false}};
    for (const auto& c : cases) {
        RaceWorld world;
        initRaceClock(world.raceClock);
        tickRaceClock(world.raceClock, c.startMs, c.slow);
        EXPECT_EQ(world.raceClock.remaining, 349.0f) << c.startMs;
        const uint32_t interval = c.slow ? 10000u : 1000u;
        tickRaceClock(world.raceClock, c.startMs + interval - 1, c.slow);
        EXPECT_EQ(world.raceClock.remaining, 349.0f) << c.startMs;
        tickRaceClock(world.raceClock, c.startMs + interval, c.slow);
        EXPECT_EQ(world.raceClock.remaining, 348.0f) << c.startMs;
    }
}

}  // namespace
