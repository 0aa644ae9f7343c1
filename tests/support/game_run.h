// Runs the whole game over a journal and remembers what each frame was.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/journal.h"

struct GameRun {
    std::vector<int32_t> statesBeforeFrame;  // gameState as each frame began, one per journal frame
    int exitCode = -1;
};

// Loads the journal and runs gameMain to its end (the journal's end quits).
GameRun runGame(const Journal& journal);
// The states in the order they came, each run of one state kept once.
std::vector<int32_t> withoutRepeats(const std::vector<int32_t>& states);
