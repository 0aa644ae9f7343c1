// The cost of checking a journal headless: the whole game, start-up to quit, on the null render back end
// and the scripted display without GL, as zarvola_verify runs it. Prints the CPU time of the process (all
// its threads) for start-up and for the race, per race frame, and the wall time. Over a journal file given
// on the command line, or one made here: a whole race of 350 s at 60 frames a second with the player
// driving, then a name stored. Run from the folder that holds the generated doku/. Not a test.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/journal.h"
#include "platform/script.h"
#include "render/render.h"
#include "screens/pointer_path.h"
#include "shell/game_state.h"
#include "support/journal_builder.h"

namespace {
double processCpuSeconds() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// About 62 frames a second (16 ms steps): Up held, the wheel turned one way and the other in turn, now
// and then a handbrake; then the name typed and OK pressed.
Journal wholeRace() {
    JournalBuilder j(1000, 16);
    PointerPath pointer(j);
    j.frames(5).tap(SCAN_ENTER).hold(SCAN_UP);
    for (int second = 0; second < 360; ++second) {
        const int turn = second % 3 == 0 ? SCAN_LEFT : SCAN_RIGHT;
        j.hold(turn).frames(20).lift(turn).frames(30);
        if (second % 7 == 0)
            j.hold(SCAN_SPACE).frames(6).lift(SCAN_SPACE).frames(6);
        else
            j.frames(12);
    }
    j.lift(SCAN_UP).frames(5).type("Bench").frames(2);
    pointer.moveTo(800, 675);
    j.frames(1).holdMouse(0).frames(1).liftMouse(0).frames(4);
    return j.journal();
}
}  // namespace

int main(int argc, char** argv) {
    Journal journal;
    if (argc > 1) {
        if (!loadJournal(&journal, argv[1])) {
            std::fprintf(stderr, "bench_verify: cannot read the journal %s\n", argv[1]);
            return 2;
        }
    } else {
        journal = wholeRace();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    unsetenv("ZARVOLA_JOURNAL");
    int raceFrames = 0;
    int firstRaceFrame = -1, lastRaceFrame = -1;
    double cpuAtRaceStart = 0.0, cpuAtRaceEnd = 0.0;
    scriptOnFrameStart([&](int frame) {
        if (gameState == RACING) {
            if (firstRaceFrame < 0) {
                firstRaceFrame = frame;
                cpuAtRaceStart = processCpuSeconds();
            }
            ++raceFrames;
            lastRaceFrame = frame;
            cpuAtRaceEnd = processCpuSeconds();
        }
    });
    renderUseBackend(RENDER_BACKEND_NULL);
    scriptLoad(journal);
    const double cpu0 = processCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    gameMain();
    const double cpu = processCpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    if (raceFrames == 0) {
        std::printf("no race frame in the journal\n");
        return 1;
    }
    const uint32_t raceMs =
        journal.frames[size_t(lastRaceFrame)].clockMs - journal.frames[size_t(firstRaceFrame)].clockMs;
    const double raceCpu = cpuAtRaceEnd - cpuAtRaceStart;
    std::printf("journal: %zu frames; race: %d frames over %.1f s of its clock\n", journal.frames.size(),
                raceFrames, raceMs * 0.001);
    std::printf("CPU time, whole run (start-up to quit): %.3f s; wall %.3f s\n", cpu, wall);
    std::printf("CPU time, race frames: %.3f s (%.1f us a frame); target for the whole race: at most 1 s\n",
                raceCpu, raceCpu * 1e6 / raceFrames);
    return 0;
}
