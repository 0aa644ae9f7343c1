// The one-step states that close a race: judging it, and storing a won race's name.
#include <cstring>

#include "screens/high_score.h"
#include "screens/name_entry.h"
#include "shell/game_state.h"

void decideRace() {
    // Until the race tracks checkpoints every race is a tie, and a tie is the player's.
    gameState = NAME_ENTRY;
}

void saveScoreStep() {
    nameEntryActive = 0;
    std::strncpy(highScore.playerName, nameEntry.text(), sizeof highScore.playerName - 1);
    highScore.playerName[sizeof highScore.playerName - 1] = 0;
    writeHighScore("doku/skor.ytl");
    gameState = BACK_TO_MENU;
}
