// Replays a journal recorded by the game (ZARVOLA_JOURNAL=path) through the scripted backend,
// in the current folder, and reports where the run ended. With --trace it prints, for every race frame,
// a hash of every car's record, so that two replays (say on Linux and on Windows) show the first frame
// where they part.
#include <cstdio>
#include <cstring>

#include "platform/script.h"
#include "race/opponents.h"
#include "race/taxi.h"
#include "shell/game_state.h"

namespace {
uint32_t hashBytes(uint32_t h, const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

uint32_t carsHash() {
    uint32_t h = hashBytes(2166136261u, &playerTaxi, sizeof playerTaxi);
    for (int32_t i = 0; i < opponentTable.count; ++i)
        h = hashBytes(h, &opponentTable.entries[i].taxi, sizeof(Taxi));
    return h;
}
}  // namespace

int main(int argc, char** argv) {
    bool trace = argc == 3 && std::strcmp(argv[1], "--trace") == 0;
    if (argc != 2 && !trace) {
        std::fprintf(stderr, "usage: zarvola_replay [--trace] JOURNAL\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    Journal journal;
    if (!loadJournal(&journal, path)) {
        std::fprintf(stderr, "zarvola_replay: cannot read the journal %s\n", path);
        return 2;
    }
    // The counts as the last race frame left them (the way back to the menu clears them).
    int32_t counts[1 + OPPONENT_SLOTS] = {};
    int raceFrames = 0;
    uint32_t lastHash = 0;
    scriptOnSwap([&](int frame) {
        if (gameState != RACING) return;
        ++raceFrames;
        lastHash = carsHash();
        counts[0] = playerTaxi.checkpoints;
        for (int32_t i = 0; i < opponentTable.count; ++i)
            counts[1 + i] = opponentTable.entries[i].taxi.checkpoints;
        if (trace) std::printf("frame %d cars %08x\n", frame, lastHash);
    });
    scriptLoad(journal);
    gameMain();
    std::printf("replayed %zu frames; game state %d\n", journal.frames.size(), int(gameState));
    std::printf("race frames %d; cars %08x; checkpoints", raceFrames, lastHash);
    for (int32_t c : counts) std::printf(" %d", c);
    std::printf("\n");
    return 0;
}
