// Writes won journals for the board's load run: each starts a race, leaves it from the pause screen at
// once (nothing each, a tie, which the game counts as a win), types a name of its own and saves the record.
// The names differ, so every journal is a distinct race. With --whole-race, one more journal instead: a whole
// race of 350 s at about 60 frames a second, Up held and the wheel turned one way and the other in turn, then
// a name typed and "OK" clicked, for the cost of verifying a long race. With --whole-races, COUNT such
// journals, each with a name of its own, for a load run whose cost is the replays rather than the board's own
// work. Usage: board_journals FOLDER COUNT | board_journals --whole-race FILE | board_journals --whole-races
// FOLDER COUNT
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/journal.h"
#include "screens/pointer_path.h"
#include "support/journal_builder.h"

namespace {

Journal wholeRace(const std::string& name) {
    JournalBuilder j(1000, 16);
    PointerPath pointer(j);
    j.frames(1).tap(SCAN_ENTER).frames(2).hold(SCAN_UP);
    for (int second = 0; second < 365; ++second) {
        const int turn = second % 3 == 0 ? SCAN_LEFT : SCAN_RIGHT;
        j.hold(turn).frames(30).lift(turn).frames(32);
    }
    j.lift(SCAN_UP).frames(30).type(name).frames(1);
    pointer.clickAt(800, 670);  // "OK", when the race was won
    j.frames(30);
    return j.journal();
}

}  // namespace

int main(int argc, char** argv) {
    const bool wholeRaces = argc == 4 && std::string(argv[1]) == "--whole-races";
    if (argc != 3 && !wholeRaces) {
        std::fprintf(stderr,
                     "usage: board_journals FOLDER COUNT | board_journals --whole-race FILE | "
                     "board_journals --whole-races FOLDER COUNT\n");
        return 2;
    }
    if (std::string(argv[1]) == "--whole-race") return saveJournal(wholeRace("Uzun"), argv[2]) ? 0 : 1;
    const std::filesystem::path folder = argv[wholeRaces ? 2 : 1];
    std::filesystem::create_directories(folder);
    const int count = std::atoi(argv[wholeRaces ? 3 : 2]);
    for (int i = 0; wholeRaces && i < count; ++i) {
        const std::string path = (folder / ("whole-race-" + std::to_string(i) + ".journal")).string();
        if (!saveJournal(wholeRace("Uzun" + std::to_string(i)), path)) {
            std::fprintf(stderr, "board_journals: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    for (int i = 0; !wholeRaces && i < count; ++i) {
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
