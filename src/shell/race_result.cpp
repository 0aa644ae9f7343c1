// The one-step states that close a race: judging it, and storing a won race's name.
#include <cstring>

#include "race/checkpoints.h"
#include "race/opponents.h"
#include "race/taxi.h"
#include "screens/high_score.h"
#include "screens/name_entry.h"
#include "shell/game_state.h"

void decideRace() {
    // A tie is the player's: only an opponent with strictly more checkpoints wins.
    int32_t wins = checkpointTracker.playerWins;
    for (int32_t i = 0; i < opponentTable.count; ++i)
        if (playerTaxi.checkpoints < opponentTable.entries[i].taxi.checkpoints) wins = 0;
    checkpointTracker.playerWins = wins;
    gameState = wins > 0 ? NAME_ENTRY : GAME_OVER;
}

void saveScoreStep() {
    nameEntryActive = 0;
    // The name and its terminator only: the rest of the field keeps what the file held.
    const char* name = nameEntry.text();
    size_t length = std::strlen(name);
    if (length > sizeof highScore.playerName - 1) length = sizeof highScore.playerName - 1;
    std::memcpy(highScore.playerName, name, length);
    highScore.playerName[length] = 0;
    writeHighScore("doku/skor.ytl");
    gameState = BACK_TO_MENU;
}
