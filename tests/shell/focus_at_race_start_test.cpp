// Losing the focus as a race is about to start: the race is set up and waits in the pause screen.
#include <gtest/gtest.h>

#include <vector>

#include "race/race_clock.h"
#include "race/taxi.h"
#include "shell/game_state.h"
#include "support/game_run.h"
#include "support/journal_builder.h"

namespace {
// Frame 1 sees Enter released and chooses a race; the focus goes before frame 2, the new race's one step.
// The throttle is held all along: a race running without its player would move the taxi.
void expectPausedStart(bool focusBack) {
    JournalBuilder j;
    j.tap(SCAN_ENTER).focusEvent(false);
    if (focusBack) j.focusEvent(true);
    j.hold(SCAN_UP).frames(6);
    GameRun run = runGame(j.journal());
    const int32_t M = MENU, N = NEW_RACE, P = PAUSED;
    EXPECT_EQ(run.statesBeforeFrame, (std::vector<int32_t>{M, M, N, P, P, P, P, P}));
    // The race was set up and has not run: the clock is full and the taxi stands.
    EXPECT_EQ(raceWorld.raceClock.remaining, RACE_SECONDS);
    EXPECT_EQ(raceWorld.playerTaxi.speed, 0.0f);
}
}  // namespace

TEST(FocusAtRaceStart, FocusLostBeforeTheNewRaceStepStartsItPaused) {
    expectPausedStart(false);
}

// The focus coming back does not resume a race, whether it was running or about to start.
TEST(FocusAtRaceStart, FocusBackAtOnceStillStartsItPaused) {
    expectPausedStart(true);
}

TEST(FocusAtRaceStart, APausedStartResumesIntoTheRace) {
    JournalBuilder j;
    j.tap(SCAN_ENTER).focusEvent(false).frames(2).focusEvent(true).frames(1).tap(SCAN_ESCAPE).hold(SCAN_UP);
    j.frames(40);
    GameRun run = runGame(j.journal());
    EXPECT_EQ(withoutRepeats(run.statesBeforeFrame), (std::vector<int32_t>{MENU, NEW_RACE, PAUSED, RACING}));
    EXPECT_LT(raceWorld.raceClock.remaining, RACE_SECONDS);
    EXPECT_GT(raceWorld.playerTaxi.speed, 0.0f);
}
