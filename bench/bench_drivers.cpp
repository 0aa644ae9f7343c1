// Prints the counts of the first races of a session for each test driver, over the generated town at
// 30 frames per second: the closed-loop driver as written and seeing the race late, and the attentive
// person. Run it from the folder that holds the generated doku/.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/race_drivers.h"

namespace {

void playAndPrint(const char* name, uint32_t delayMs, const RaceDriver& driver, int races) {
    // Each session in its own process: the game keeps its state in globals, and every session starts
    // from a fresh program, as a player's would.
    const pid_t child = fork();
    if (child == 0) {
        SessionOptions options;
        options.races = races;
        options.delayMs = delayMs;
        const std::vector<RaceCounts> counts = playRaces(options, driver);
        int wins = 0;
        for (size_t i = 0; i < counts.size(); ++i) {
            wins += counts[i].won();
            std::printf("%-28s race %zu: player %2d, best opponent %2d (%s), thrown by mines %d times\n",
                        name, i + 1, counts[i].player, counts[i].best(), counts[i].won() ? "won" : "lost",
                        counts[i].playerThrown);
        }
        std::printf("%-28s %d of %zu won\n", name, wins, counts.size());
        std::fflush(stdout);
        _exit(counts.size() == size_t(races) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const int races = argc > 1 ? std::atoi(argv[1]) : 5;
    const std::string only = argc > 2 ? argv[2] : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    struct Entry {
        const char* name;
        uint32_t delayMs;
        bool person;
        bool reckons = true;
    };
    const Entry entries[] = {
        {"closed-loop", 0, false},
        {"closed-loop, 100 ms late", 100, false},
        {"closed-loop, 250 ms late", 250, false},
        {"attentive, on time", 0, true},
        {"attentive, 250 ms late", 250, true},
        {"attentive, late, unreckoned", 250, true, false},
    };
    for (const Entry& e : entries) {
        if (!only.empty() && std::string(e.name).find(only) == std::string::npos) continue;
        if (e.person) {
            AttentiveDriver person(e.reckons);
            playAndPrint(e.name, e.delayMs, std::ref(person), races);
        } else {
            playAndPrint(e.name, e.delayMs, closedLoopKeys, races);
        }
    }
    return 0;
}
