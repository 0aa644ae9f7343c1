// The game executable's entry point.
#include "shell/game_state.h"
#include "shell/player_controls.h"

int main(int argc, char** argv) {
    if (!applyCommandLine(argc, argv)) return 2;
    return gameMain();
}
