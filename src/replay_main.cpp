// Replays a journal recorded by the game (ZARVOLA_JOURNAL=path) through the scripted backend,
// in the current folder, and reports where the run ended. With --trace it prints, for every race frame,
// a hash of every car's record, so that two replays (say on Linux and on Windows) show the first frame
// where they part.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#ifdef _WIN32
#include <process.h>
#endif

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

// A new, empty folder for the replay's settings, named where the settings path looks first.
std::string scratchSettingsFolder() {
#ifdef _WIN32
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; !error && attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            temp / ("zarvola-replay-" + std::to_string(_getpid()) + "-" + std::to_string(attempt));
        if (std::filesystem::create_directory(folder, error)) {
            _wputenv_s(L"APPDATA", folder.wstring().c_str());
            return folder.string();
        }
    }
    return "";
#else
    std::string config = (std::filesystem::temp_directory_path() / "zarvola-replay.XXXXXX").string();
    if (!mkdtemp(&config[0])) return "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    return config;
#endif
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
    // The recorded run may have changed a setting: its replay writes that to a folder of its own,
    // never over the player's settings.
    const std::string config = scratchSettingsFolder();
    scriptLoad(journal);
    gameMain();
    std::error_code ignored;
    if (!config.empty()) std::filesystem::remove_all(config, ignored);
    std::printf("replayed %zu frames; game state %d\n", journal.frames.size(), int(gameState));
    std::printf("race frames %d; cars %08x; checkpoints", raceFrames, lastHash);
    for (int32_t c : counts) std::printf(" %d", c);
    std::printf("\n");
    return 0;
}
