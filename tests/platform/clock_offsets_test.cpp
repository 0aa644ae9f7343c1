// The frame and race clocks after a long uptime: the millisecond count starts far from zero (Windows counts
// from boot) or wraps at 2^32 mid-race, and a race must run as one started at zero.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gl_window.h"
#include "platform/script.h"
#include "race/race_clock.h"
#include "race/taxi.h"
#include "scene/camera.h"
#include "shell/game_state.h"
#include "support/game_run.h"
#include "support/journal_builder.h"

namespace {
constexpr uint32_t DAY_MS = 24u * 60u * 60u * 1000u;

// What every race frame saw: its step, the race clock after it, and where the player's taxi went.
using Trace = std::vector<float>;
// A race of a few seconds at uneven frame steps (16, 17 and 50 ms, some in slow motion), with every clock
// reading moved by `offset`.
Journal raceJournal(uint32_t offset) {
    JournalBuilder j(offset + 1000, 16);
    j.frames(3).tap(SCAN_ENTER).frames(2).hold(SCAN_UP);
    for (int lap = 0; lap < 4; ++lap) j.step(17).frames(30).step(16).frames(30).step(50).frames(10);
    j.hold(SCAN_LEFT_CTRL).frames(40).lift(SCAN_LEFT_CTRL).hold(SCAN_LEFT).frames(60);
    return j.journal();
}

// Each run in its own process: the game keeps its state, and its random state, in globals.
Trace traceRace(uint32_t offset) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        Trace trace;
        scriptOnSwap([&trace](int) {
            if (gameState != RACING) return;
            trace.insert(trace.end(),
                         {glWindow.clock.frameTime, raceWorld.raceClock.remaining, raceWorld.playerTaxi.x,
                          raceWorld.playerTaxi.z, raceWorld.playerTaxi.heading, raceWorld.playerTaxi.speed});
        });
        runGame(raceJournal(offset));
        const ssize_t bytes = ssize_t(trace.size() * sizeof(float));
        _exit(write(ends[1], trace.data(), size_t(bytes)) == bytes ? 0 : 1);
    }
    close(ends[1]);
    Trace trace;
    float value;
    while (read(ends[0], &value, sizeof value) == ssize_t(sizeof value)) trace.push_back(value);
    close(ends[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return trace;
}
// Runs `journal` in a child process of its own and returns the figures `note` adds at every swap.
Trace traceRun(const Journal& journal, void (*note)(Trace&)) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        Trace trace;
        scriptOnSwap([&trace, note](int) { note(trace); });
        runGame(journal);
        const ssize_t bytes = ssize_t(trace.size() * sizeof(float));
        _exit(write(ends[1], trace.data(), size_t(bytes)) == bytes ? 0 : 1);
    }
    close(ends[1]);
    Trace trace;
    float value;
    while (read(ends[0], &value, sizeof value) == ssize_t(sizeof value)) trace.push_back(value);
    close(ends[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return trace;
}

// The offsets a long uptime brings: none, five days (Windows counts from boot), and just before the 2^32
// wrap, so close that the race below starts 200 ms after it.
constexpr uint32_t NEAR_WRAP = 0u - 896u;
const uint32_t UPTIMES[] = {0, 5 * DAY_MS, NEAR_WRAP};

constexpr size_t PER_FRAME = 6;
// Near zero a step keeps the float rounding recorded runs were made with (within a tenth of a microsecond
// of the whole-millisecond step); far from zero it is the exact step. So the steps agree within that
// rounding, the places, heading and speed within a part in a thousand (turns carry the rounding on), and the
// race clock exactly. The faults this guards against were steps off by 15 ms to 4,294,967 s.
constexpr float TOLERANCES[PER_FRAME] = {1e-6f, 0.0f, 1e-3f, 1e-3f, 1e-3f, 1e-3f};
bool agree(size_t field, float run, float base) {
    const float scale = field < 2 ? 1.0f : std::fmax(1.0f, std::fabs(base));
    return std::fabs(run - base) <= TOLERANCES[field] * scale;
}
}  // namespace

TEST(ClockOffsets, ARaceRunsTheSameWhateverTheClockStartedAt) {
    const Trace base = traceRace(0);
    ASSERT_GT(base.size(), 300 * PER_FRAME);
    // The race clock must have ticked for the comparison to mean anything.
    ASSERT_LT(base[base.size() - PER_FRAME + 1], 344.0f);
    const struct {
        const char* name;
        uint32_t offset;
    } cases[] = {
        {"one day", DAY_MS},
        {"thirty days", 30 * DAY_MS},
        {"wrapping mid-race", 0u - 5000u},
    };
    const char* const fields[PER_FRAME] = {"frame time", "race clock", "x", "z", "heading", "speed"};
    for (const auto& c : cases) {
        const Trace run = traceRace(c.offset);
        ASSERT_EQ(run.size(), base.size()) << c.name;
        int reported = 0;
        for (size_t i = 0; i < base.size() && reported < 10; ++i)
            if (!agree(i % PER_FRAME, run[i], base[i])) {
                ADD_FAILURE() << c.name << ", race frame " << i / PER_FRAME << ": " << fields[i % PER_FRAME]
                              << " " << run[i] << " instead of " << base[i];
                ++reported;
            }
    }
}

// The menu's orbiting view keeps moving whatever the uptime: its first step is the whole uptime (the clock
// starts from zero), and the orbit must stay within one turn to move by a frame's step after it.
TEST(ClockOffsets, TheMenuViewMovesAfterAnyUptime) {
    constexpr int FRAMES_IN_TWO_SECONDS = 125;  // at 16 ms
    for (uint32_t offset : UPTIMES) {
        JournalBuilder j(offset + 1000, 16);
        j.frames(5 + FRAMES_IN_TWO_SECONDS);
        const Trace views = traceRun(j.journal(), [](Trace& t) {
            if (gameState == MENU) t.insert(t.end(), {showcaseAngle, camera.eye.x, camera.eye.z});
        });
        ASSERT_EQ(views.size(), size_t(5 + FRAMES_IN_TWO_SECONDS) * 3u) << offset;
        for (size_t i = 0; i < views.size(); i += 3) {
            EXPECT_GE(views[i], 0.0f) << offset;
            EXPECT_LE(views[i], 360.0f) << offset;
        }
        // Two frames 2 s apart, after the first long step: the orbit turned 40 degrees, frame by frame.
        const float* before = &views[4 * 3];
        const float* after = &views[(4 + FRAMES_IN_TWO_SECONDS) * 3];
        const float turned = std::fmod(after[0] - before[0] + 360.0f, 360.0f);
        EXPECT_NEAR(turned, 40.0f, 0.05f) << "uptime " << offset;
        EXPECT_GT(std::hypot(after[1] - before[1], after[2] - before[2]), 10.0f) << "uptime " << offset;
    }
}

// A whole race at four frames a second runs as many frames after any uptime, one started just after the
// wrap included.
TEST(ClockOffsets, ARaceHasTheSameLengthAfterAnyUptime) {
    std::vector<size_t> lengths;
    for (uint32_t offset : UPTIMES) {
        JournalBuilder j(offset + 1000, 16);
        j.frames(3).tap(SCAN_ENTER).frames(2).step(250).frames(1500);
        const Trace raceFrames = traceRun(j.journal(), [](Trace& t) {
            // The frame that ran out of time has already handed the race on to be judged.
            if (gameState == RACING || gameState == RACE_END) t.push_back(raceWorld.raceClock.remaining);
        });
        ASSERT_FALSE(raceFrames.empty()) << offset;
        EXPECT_EQ(raceFrames.back(), 0.0f) << "the race ran out at uptime " << offset;
        lengths.push_back(raceFrames.size());
    }
    // 350 one-second ticks, the first in the race's first frame: 349 seconds at four frames each, and a
    // frame or two where the steps change.
    EXPECT_GE(lengths[0], 349u * 4u + 1u);
    EXPECT_LE(lengths[0], 349u * 4u + 3u);
    EXPECT_EQ(lengths[1], lengths[0]) << "five days";
    EXPECT_EQ(lengths[2], lengths[0]) << "starting just after the wrap";
}
