// The game executable's entry point.
#include "shell/game_state.h"

int main() {
    return gameMain();
}
