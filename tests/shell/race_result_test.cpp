// Judging a finished race and storing the winner's name.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "race/checkpoints.h"
#include "race/opponents.h"
#include "race/taxi.h"
#include "screens/high_score.h"
#include "screens/name_entry.h"
#include "shell/game_state.h"

// Each row starts from RACE_END, runs decideRace, and checks that the next state and the player's
// win flag agree.
TEST(DecideRace, OnlyAnOpponentWithStrictlyMoreCheckpointsWins) {
    struct Row {
        int32_t player;
        std::vector<int32_t> opponents;
        int32_t expectedState;
    };
    const Row rows[] = {
        {0, {0, 0, 0, 0, 0, 0}, NAME_ENTRY},                       // leaving right after the start
        {5, {5, 1, 0, 0, 0, 0}, NAME_ENTRY},                       // a tie is a win
        {5, {4, 4, 4, 4, 4, 6}, GAME_OVER},                        // the last opponent decides too
        {3, {4, 0, 0, 0, 0, 0}, GAME_OVER},  {0, {}, NAME_ENTRY},  // no opponents at all
    };
    for (const Row& row : rows) {
        // decideRace can clear the flag to 0, so each row starts again from a win.
        raceWorld.checkpointTracker.playerWins = 1;
        raceWorld.playerTaxi.checkpoints = row.player;
        // The empty row follows one that left entries[0] at 4 against a player's 0, so its
        // NAME_ENTRY shows that only the first count entries are compared.
        raceWorld.opponentTable.count = int32_t(row.opponents.size());
        for (size_t i = 0; i < row.opponents.size(); ++i)
            raceWorld.opponentTable.entries[i].taxi.checkpoints = row.opponents[i];
        gameState = RACE_END;
        decideRace(raceWorld);
        EXPECT_EQ(gameState, row.expectedState) << "player " << row.player;
        EXPECT_EQ(raceWorld.checkpointTracker.playerWins, row.expectedState == NAME_ENTRY ? 1 : 0);
    }
}

TEST(SaveScoreStep, CopiesTheNameClearsTheFlagAndHeadsToTheMenu) {
    std::memset(highScore.playerName, 'x', sizeof highScore.playerName);
    nameEntry.init();
    // The literal is split because "\xFEe" would read 'e' into the hex escape; the high byte and
    // "%s" check that bytes are copied verbatim.
    for (char c : std::string("Ay\xFE"
                              "e %s"))
        nameEntry.append(uint8_t(c));
    nameEntryActive = 1;
    gameState = SAVE_SCORE;
    saveScoreStep();
    EXPECT_STREQ(highScore.playerName,
                 "Ay\xFE"
                 "e %s");
    // Past the terminator the field keeps its old bytes.
    EXPECT_EQ(highScore.playerName[8], 'x');
    // The seven-character name ends at index 7, so indices 8 and 27 were not touched by the copy.
    EXPECT_EQ(highScore.playerName[27], 'x');
    EXPECT_EQ(nameEntryActive, 0);
    EXPECT_EQ(gameState, BACK_TO_MENU);
}
