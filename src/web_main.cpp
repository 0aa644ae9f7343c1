// The game's entry point in a browser: start-up, then one game frame per animation frame of the page.
#include <emscripten.h>

#include "shell/game_state.h"
#include "shell/player_controls.h"

namespace {
void frame() {
    if (!gameFrame()) {
        gameShutDown();
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module.zarvolaQuit) Module.zarvolaQuit();
        });
    }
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
