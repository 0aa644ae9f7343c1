// The one-step states that close a race: judging it, and storing a won race's name.
#include "platform/platform.h"
#include "race/race_world.h"
#include "screens/high_score.h"
#include "screens/name_entry.h"
#include "screens/notice.h"
#include "shell/game_state.h"
#include "shell/record_board.h"

void decideRace(RaceWorld& world) {
    // A tie is the player's: only an opponent with strictly more checkpoints wins.
    CheckpointTracker& checkpointTracker = world.checkpointTracker;
    const OpponentTable& opponentTable = world.opponentTable;
    int32_t wins = checkpointTracker.playerWins;
    for (int32_t i = 0; i < opponentTable.count; ++i)
        if (world.playerTaxi.checkpoints < opponentTable.entries[i].taxi.checkpoints) wins = 0;
    checkpointTracker.playerWins = wins;
    gameState = wins > 0 ? NAME_ENTRY : GAME_OVER;
}

void saveScoreStep() {
    nameEntryActive = 0;
    copyNameIntoRecord(nameEntry.text());
    // The old record stays on disk; the player must hear that the new one will not be there next time.
    if (!writeHighScore(HIGH_SCORE_PATH))
        showNotice(HIGH_SCORE_NOT_SAVED, platformMilliseconds());
    else
        recordBoardRaceSaved();
    gameState = BACK_TO_MENU;
}
