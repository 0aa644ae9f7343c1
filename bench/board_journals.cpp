// Writes won journals for the board's load run: each starts a race, leaves it from the pause screen at
// once (nothing each, a tie, which the game counts as a win), types a name of its own and saves the record.
// The names differ, so every journal is a distinct race. Usage: board_journals FOLDER COUNT
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/journal.h"
#include "screens/pointer_path.h"
#include "support/journal_builder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: board_journals FOLDER COUNT\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        JournalBuilder j;
        PointerPath pointer(j);
        j.frames(1).tap(SCAN_ENTER).frames(3).tap(SCAN_ESCAPE).frames(1);
        pointer.clickAt(500, 350);  // "Back Menu" on the pause screen
        j.frames(2).type("Yarisci" + std::to_string(i)).frames(1);
        pointer.clickAt(800, 670);  // "OK"
        j.frames(3);
        const std::string path = (folder / ("race-" + std::to_string(i) + ".journal")).string();
        if (!saveJournal(j.journal(), path)) {
            std::fprintf(stderr, "board_journals: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("%d journals in %s\n", count, folder.c_str());
    return 0;
}
