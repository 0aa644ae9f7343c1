// Whole-game runs over a journal.
#include "support/game_run.h"

#include "platform/script.h"
#include "shell/game_state.h"

GameRun runGame(const Journal& journal) {
    GameRun run;
    scriptLoad(journal);
    // The hook holds run by reference, so it is cleared once gameMain returns and before run
    // leaves this function.
    scriptOnFrameStart([&run](int) { run.statesBeforeFrame.push_back(gameState); });
    run.exitCode = gameMain();
    scriptOnFrameStart(nullptr);
    return run;
}

std::vector<int32_t> withoutRepeats(const std::vector<int32_t>& states) {
    std::vector<int32_t> out;
    for (int32_t s : states)
        if (out.empty() || out.back() != s) out.push_back(s);
    return out;
}
