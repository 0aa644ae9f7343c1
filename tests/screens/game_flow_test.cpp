// Whole runs from the menu through a race and back, driven by journals and checked on screen and on disk.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "race/opponents.h"
#include "race/race_clock.h"
#include "screens/high_score.h"
#include "screens/menu_screens.h"
#include "screens/name_entry.h"
#include "screens/pointer_path.h"
#include "screens/screen_run.h"
#include "shell/game_state.h"

namespace {

std::vector<uint8_t> fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The right end of the white bar a solid-font text makes on row y, searching right from x.
int barEnd(const Picture& picture, int x, int y) {
    while (x < picture.width && pixelAt(picture, x, y) == WHITE) ++x;
    return x;
}

}  // namespace

TEST(GameFlow, MenuRacePauseBackMenuNameEntryOkAndBackAtTheMenu) {
    TempFolder folder;
    JournalBuilder j;
    PointerPath pointer(j);
    j.frames(1);
    pointer.clickAt(800, 270);  // "Credits"
    j.tap(SCAN_ENTER).frames(3);
    j.tap(SCAN_ESCAPE).frames(1);
    const int paused = j.frameCount() - 1;
    pointer.clickAt(500, 350);  // "Back Menu" on the pause screen
    j.frames(2).type("AB%sCD").frames(2);
    const int typed = j.frameCount() - 1;
    pointer.clickAt(800, 670);  // "OK"
    j.frames(3);
    const int last = j.frameCount() - 1;

    ScreenRun r = runScreens(j, {paused, typed, last});
    EXPECT_EQ(withoutRepeats(r.statesBeforeFrame),
              (std::vector<int32_t>{MENU, NEW_RACE, RACING, PAUSED, RACE_END, NAME_ENTRY, SAVE_SCORE,
                                    BACK_TO_MENU, MENU}));
    ASSERT_EQ(r.pictures.count(typed), 1u);

    // The pause screen: its three buttons at rest, and the title bar at (70, 70).
    const Picture& pause = r.pictures[paused];
    for (int y : {250, 330, 410})
        EXPECT_EQ(pixelAt(pause, 430 + 190, y + 5), BUTTON_COLOUR) << "button at y " << y;
    EXPECT_EQ(pixelAt(pause, 75, 65), WHITE);

    // The name is shown as typed, percent sign and all: six glyphs from x 250, 10 apart and 16 wide.
    const Picture& entry = r.pictures[typed];
    EXPECT_EQ(barEnd(entry, 250, 192), 250 + 5 * 10 + 16);
    EXPECT_EQ(pixelAt(entry, 700 + 190, 650 + 5), BUTTON_COLOUR) << "\"OK\" at rest";

    // Stored as typed, in a file of exactly one record.
    EXPECT_STREQ(highScore.playerName, "AB%sCD");
    const std::vector<uint8_t> bytes = fileBytes("doku/skor.ytl");
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(std::memcmp(bytes.data(), "AB%sCD", 7), 0);

    // Back at the menu, which kept the credits across the race.
    EXPECT_EQ(menuPanel, MENU_PANEL_CREDITS);
    EXPECT_EQ(pixelAt(r.pictures[last], 180, 492), WHITE) << "the credits' engine line";
    EXPECT_EQ(nameEntryActive, 0);
}

TEST(GameFlow, ALostRaceEndsOnTheGameOverScreenAndItsButtonLeadsBackToTheMenu) {
    TempFolder folder;
    // One second per frame: the race clock takes a second off in every race frame.
    JournalBuilder j(1000, 1000);
    PointerPath pointer(j);
    j.tap(SCAN_ENTER).frames(6);
    const int gameOver = j.frameCount() - 1;
    pointer.clickAt(500, 450);  // "Back Menu" on the game-over screen
    j.frames(2);

    ScreenRun r = runScreens(j, {gameOver}, [](int frame) {
        // The race starts with three seconds left, and frames 3, 4 and 5 take one each.
        if (frame == 3) raceWorld.raceClock.remaining = 3.0f;
        // An opponent one checkpoint ahead of the player when the race is judged.
        if (gameState == RACE_END)
            raceWorld.opponentTable.entries[3].taxi.checkpoints = raceWorld.playerTaxi.checkpoints + 1;
    });
    EXPECT_EQ(withoutRepeats(r.statesBeforeFrame),
              (std::vector<int32_t>{MENU, NEW_RACE, RACING, RACE_END, GAME_OVER, BACK_TO_MENU, MENU}));
    ASSERT_EQ(r.pictures.count(gameOver), 1u);
    ASSERT_EQ(r.statesBeforeFrame[gameOver], GAME_OVER);
    const Picture& p = r.pictures[gameOver];
    EXPECT_EQ(pixelAt(p, 430 + 190, 430 + 5), BUTTON_COLOUR);
    EXPECT_EQ(pixelAt(p, 430 + 190, 490 + 5), BUTTON_COLOUR);
    // " LOST :  G A M E  O V E R ." at (150, 150): 27 glyphs.
    EXPECT_EQ(barEnd(p, 150, 145), 150 + 26 * 10 + 16);
    EXPECT_EQ(raceWorld.raceClock.remaining, 350.0f) << "the way back to the menu set up a new race";
}
