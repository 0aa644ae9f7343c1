// A long random session through gameMain: it must run every frame of its journal, and the process's
// resident memory must stay flat once the game has warmed up.
//
// CI runs the short soak. The full one, 100,000 frames (about half an hour on one core):
//   ZARVOLA_SOAK_FRAMES=100000 <build>/tests/test_soak --gtest_filter='Soak.*'
// (from any folder; ZARVOLA_ASSETS must name the generated assets when run outside ctest).
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "input/input_devices.h"
#include "platform/script.h"
#include "shell/game_state.h"
#include "soak/random_session.h"
#include "support/asset_folder.h"

namespace {

constexpr int DEFAULT_FRAMES = 5000;
constexpr uint32_t RANDOM_STATE = 20240611u;
constexpr int SAMPLE_EVERY = 500;                     // frames between memory samples
constexpr long RESIDENT_GROWTH_LIMIT_KB = 16 * 1024;  // allowed rise of resident memory after the warm-up
constexpr long HEAP_GROWTH_LIMIT_KB = 1024;           // allowed rise of the heap's low point

int soakFrames() {
    const char* text = std::getenv("ZARVOLA_SOAK_FRAMES");
    const int frames = text ? std::atoi(text) : 0;
    return frames > 0 ? frames : DEFAULT_FRAMES;
}

long residentKb() {
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return -1;
    const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

}  // namespace

TEST(Soak, RandomSessionRunsEveryFrameWithFlatMemory) {
    AssetFolder folder;
    if (!folder.ready()) GTEST_SKIP() << "no generated asset folder";
    const int frames = soakFrames();
    // A fifth of the run, at least a thousand frames: every screen has been drawn and every buffer
    // sized by then.
    const int warmUp = std::max(1000, frames / 5) / SAMPLE_EVERY * SAMPLE_EVERY;
    std::vector<PointerAt> pointers;
    scriptLoad(randomSession(frames, RANDOM_STATE, &pointers));

    // Resident kB and kB of malloc's blocks in use as the frame began, by frame. The maps' own nodes add
    // some 20 kB over 100,000 frames, far below the bounds.
    std::map<int, long> memory;
    std::map<int, long> heap;
    // Nothing here grows with the run, so that the samples measure the game alone.
    int framesRun = 0;
    int32_t previousState = 0;
    std::map<int32_t, int> visits;
    int timeUps = 0;           // races that ended on the clock
    int pointerMismatch = -1;  // the first frame whose pointer is not where the session put it
    scriptOnFrameStart([&](int frame) {
        if (frame % SAMPLE_EVERY == 0) {
            memory[frame] = residentKb();
            heap[frame] = long(mallinfo2().uordblks / 1024);
        }
        if (gameState == RACE_END && previousState == RACING) ++timeUps;
        ++visits[gameState];
        previousState = gameState;
        ++framesRun;
        int32_t x = 0, y = 0;
        inputDevices.mousePosition(&x, &y);
        if (frame > 0 && pointerMismatch < 0 &&
            (x != pointers[size_t(frame) - 1].x || y != pointers[size_t(frame) - 1].y))
            pointerMismatch = frame;
    });
    const auto start = std::chrono::steady_clock::now();
    const int exitCode = gameMain();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    scriptOnFrameStart(nullptr);
    const long endKb = residentKb();

    std::printf(
        "soak: %d frames in %.1f s; resident kB at start %ld, after warm-up (frame %d) %ld, at end %ld\n",
        framesRun, seconds, memory.count(0) ? memory[0] : -1L, warmUp,
        memory.count(warmUp) ? memory[warmUp] : -1L, endKb);
    std::printf("soak: resident kB by frame:");
    for (const auto& [frame, kb] : memory) std::printf(" %d:%ld", frame, kb);
    std::printf("\nsoak: malloc kB in use by frame:");
    for (const auto& [frame, kb] : heap) std::printf(" %d:%ld", frame, kb);
    std::printf("\nsoak: frames per state:");
    for (const auto& [state, count] : visits) std::printf(" %d:%d", state, count);
    std::printf("; races ended by the clock: %d\n", timeUps);

    // No crash, no early quit: every frame of the journal ran, and the loop ended normally.
    EXPECT_EQ(framesRun, frames);
    // The session keeps the pointer off the exit buttons only as long as it knows where it is.
    EXPECT_EQ(pointerMismatch, -1) << "the pointer left the session's path in this frame";
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(scriptMessages().empty())
        << scriptMessages().front().caption << ": " << scriptMessages().front().text;
    // A session of the usual length or longer goes through the game, not just the menu. (Shorter ones,
    // as under valgrind, look for faults and leaks only.)
    if (frames < DEFAULT_FRAMES) return;
    for (int32_t state : {MENU, NEW_RACE, RACING, PAUSED, RACE_END})
        EXPECT_GT(visits[state], 0) << "state " << state << " never seen";
    EXPECT_GT(visits[NAME_ENTRY] + visits[GAME_OVER], 0) << "no race was judged";
    EXPECT_GT(timeUps, 0) << "no race ran out of time";

#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed blocks back and maps shadow memory, so resident memory says nothing
    // here; its leak check at exit speaks instead.
    return;
#endif
    // Flat memory, two ways. Resident memory: no sample after the warm-up, nor the end, more than a
    // small bound above the warm-up's (the graphics driver's caches and freed-but-kept heap pages move
    // it by a few megabytes). The heap in use: its low point in the second half of the run after the
    // warm-up no higher than in the first half, within a bound far below what a few bytes lost per
    // frame would add.
    ASSERT_EQ(memory.count(warmUp), 1u);
    const long base = memory[warmUp];
    ASSERT_GT(base, 0);
    memory[frames] = endKb;
    for (const auto& [frame, kb] : memory) {
        if (frame > warmUp) {
            EXPECT_LE(kb - base, RESIDENT_GROWTH_LIMIT_KB) << "resident memory at frame " << frame;
        }
    }
    const int half = warmUp + (frames - warmUp) / 2;
    long firstLow = LONG_MAX, secondLow = LONG_MAX;
    for (const auto& [frame, kb] : heap) {
        if (frame < warmUp) continue;
        long& low = frame < half ? firstLow : secondLow;
        low = std::min(low, kb);
    }
    ASSERT_NE(secondLow, LONG_MAX);
    EXPECT_LE(secondLow - firstLow, HEAP_GROWTH_LIMIT_KB) << "heap in use, low point after frame " << half;
}
