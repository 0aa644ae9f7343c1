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
