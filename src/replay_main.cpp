// Replays a journal recorded by the game (ZARVOLA_JOURNAL=path) through the scripted backend, over the
// assets of the current folder and with the key bindings the journal kept, and reports where the run ended.
// With --trace it prints, for every race frame, a hash of every car's record, so that two replays (say on
// Linux and on Windows) show the first frame where they part.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/script.h"
#include "race/opponents.h"
#include "race/taxi.h"
#include "screens/high_score.h"
#include "shell/game_state.h"
#include "shell/scratch_folder.h"

namespace {
uint32_t hashBytes(uint32_t h, const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

uint32_t carsHash() {
    uint32_t h = hashBytes(2166136261u, &raceWorld.playerTaxi, sizeof raceWorld.playerTaxi);
    for (int32_t i = 0; i < raceWorld.opponentTable.count; ++i)
        h = hashBytes(h, &raceWorld.opponentTable.entries[i].taxi, sizeof(Taxi));
    return h;
}

}  // namespace

namespace fs = std::filesystem;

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
        counts[0] = raceWorld.playerTaxi.checkpoints;
        for (int32_t i = 0; i < raceWorld.opponentTable.count; ++i)
            counts[1 + i] = raceWorld.opponentTable.entries[i].taxi.checkpoints;
        if (trace) std::printf("frame %d cars %08x\n", frame, lastHash);
    });
    // The recorded run may have changed a setting or won a race: its replay writes those to a folder of its
    // own, never over the player's settings or record.
    std::string why;
    std::error_code ignored;
    const fs::path gameFolder = fs::current_path(ignored);
    const fs::path scratch = makeScratchFolder(&why);
    if (scratch.empty() || !enterScratchFolder(scratch, &why)) {
        std::fprintf(stderr, "zarvola_replay: cannot make a folder of its own for the replay: %s\n",
                     why.c_str());
        fs::current_path(gameFolder, ignored);
        if (!scratch.empty()) fs::remove_all(scratch, ignored);
        return 2;
    }
    // The replay records nothing: it would write over the journal it plays when the variable is still set.
#ifdef _WIN32
    _putenv_s("ZARVOLA_JOURNAL", "");
#else
    unsetenv("ZARVOLA_JOURNAL");
#endif
    scriptLoad(journal);
    gameMain();
    // The record the replayed run left, in hexadecimal, to compare with the recorded run's.
    std::string record = "none";
    if (std::FILE* f = std::fopen(HIGH_SCORE_PATH, "rb")) {
        record.clear();
        for (int c; (c = std::fgetc(f)) != EOF;) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", c);
            record += hex;
        }
        std::fclose(f);
    }
    fs::current_path(gameFolder, ignored);
    fs::remove_all(scratch, ignored);
    std::printf("replayed %zu frames; game state %d\n", journal.frames.size(), int(gameState));
    std::printf("race frames %d; cars %08x; checkpoints", raceFrames, lastHash);
    for (int32_t c : counts) std::printf(" %d", c);
    std::printf("\n");
    std::printf("record %s\n", record.c_str());
    return 0;
}
