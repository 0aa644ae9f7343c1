// Replays a journal recorded by the game (ZARVOLA_JOURNAL=path) through the scripted backend,
// in the current folder, and reports where the run ended.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/script.h"
#include "shell/game_state.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zarvola_replay JOURNAL\n");
        return 2;
    }
    Journal journal;
    if (!loadJournal(&journal, argv[1])) {
        std::fprintf(stderr, "zarvola_replay: cannot read the journal %s\n", argv[1]);
        return 2;
    }
    // The recorded run may have changed a setting: its replay writes that to a folder of its own,
    // never over the player's settings.
    std::string config = (std::filesystem::temp_directory_path() / "zarvola-replay.XXXXXX").string();
    if (mkdtemp(&config[0])) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    scriptLoad(journal);
    gameMain();
    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
    std::printf("replayed %zu frames; game state %d\n", journal.frames.size(), int(gameState));
    return 0;
}
