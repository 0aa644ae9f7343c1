// The game's entry point in a browser: start-up, then one game frame per animation frame of the page.
#include <emscripten.h>

#include <cstdio>
#include <cstring>

#include "screens/high_score.h"
#include "shell/game_state.h"
#include "shell/player_controls.h"

namespace {
// The page shows its touch controls during a race, asks before the page is left while one runs, and
// brings up the device's keyboard for the name entry: it hears of each change of state.
void tellPage() {
    static int32_t told = -1;
    const int32_t now = int32_t(gameState) * 2 + (nameEntryActive ? 1 : 0);
    if (now == told) return;
    told = now;
    EM_ASM(
        {
            if (Module.zarvolaState) Module.zarvolaState($0, !!$1);
        },
        int32_t(gameState), int32_t(nameEntryActive));
}

// The save step of a won race just ran and the record file holds the new record: the page may offer to send
// the run to a record board (web/board_link.js).
void tellRecordSaved() {
    HighScoreRecord stored = {};
    std::FILE* f = std::fopen(HIGH_SCORE_PATH, "rb");
    const bool saved = f && std::fread(&stored, sizeof stored, 1, f) == 1 &&
                       std::memcmp(&stored, &highScore, sizeof stored) == 0;
    if (f) std::fclose(f);
    if (saved) EM_ASM({ window.dispatchEvent(new CustomEvent('zarvola-record-saved')); });
}

void frame() {
    const GameState ran = gameState;
    if (gameFrame()) {
        if (ran == SAVE_SCORE) tellRecordSaved();
        tellPage();
        return;
    }
    gameShutDown();
    emscripten_cancel_main_loop();
    EM_ASM({
        if (Module.zarvolaQuit) Module.zarvolaQuit();
    });
}
}  // namespace

int main() {
    // WebGL is OpenGL ES 2: the browser draws with the GLES 2 back end.
    char name[] = "zarvola";
    char renderer[] = "--renderer=gles2";
    char* argv[] = {name, renderer, nullptr};
    if (!applyCommandLine(2, argv)) return 2;
    if (!gameStartUp()) {
        EM_ASM({
            if (Module.zarvolaFailed) Module.zarvolaFailed();
        });
        return 0;
    }
    // The animation frame paces the game, as the swap's wait for the screen does on the desktop.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
