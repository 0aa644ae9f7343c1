// Runs the game over a journal with the test's screen textures, keeping the pictures of chosen frames.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/script.h"
#include "shell/game_state.h"
#include "support/game_run.h"
#include "support/journal_builder.h"
#include "support/test_art.h"

struct ScreenRun {
    std::vector<int32_t> statesBeforeFrame;  // gameState as each frame began
    std::map<int, Picture> pictures;         // by journal frame, for the frames asked for that swapped
};

// The textures are swapped in before the first frame, after start-up has loaded (or missed) its own;
// `beforeFrame` then runs before every frame.
inline ScreenRun runScreens(const JournalBuilder& journal, const std::set<int>& keep,
                            std::function<void(int)> beforeFrame = nullptr) {
    ScreenRun result;
    scriptLoad(journal.journal());
    scriptOnFrameStart([&](int frame) {
        if (frame == 0) useTestScreenTextures();
        if (beforeFrame) beforeFrame(frame);
        result.statesBeforeFrame.push_back(gameState);
    });
    scriptOnSwap([&](int frame) {
        if (keep.count(frame)) result.pictures[frame] = scriptReadPicture();
    });
    gameMain();
    scriptOnSwap(nullptr);
    scriptOnFrameStart(nullptr);
    return result;
}
