// Whole sessions from start-up with the generated assets: a won race to a saved record, a lost race to
// the game-over screen, and a window closed in the middle of a race.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "journeys/journey.h"
#include "race/opponents.h"
#include "race/race_clock.h"
#include "race/taxi.h"
#include "screens/high_score.h"
#include "screens/pointer_path.h"
#include "shell/game_state.h"

namespace {

// What the judgement saw: the counts as the RACE_END frame began.
struct Standings {
    int32_t player = -1;
    int32_t opponents[OPPONENT_SLOTS] = {-1, -1, -1, -1, -1, -1};
};

void noteStandings(Standings* standings) {
    if (gameState != RACE_END) return;
    standings->player = raceWorld.playerTaxi.checkpoints;
    for (int i = 0; i < OPPONENT_SLOTS; ++i)
        standings->opponents[i] = raceWorld.opponentTable.entries[i].taxi.checkpoints;
}

// The hot button texture is blue, the one at rest grey: a point of the button away from its label.
bool buttonLit(const Picture& p, int buttonX, int buttonY) {
    const Rgb c = pixelAt(p, buttonX + 185, buttonY + 6);
    return int(c.b) - int(c.r) > 40;
}
bool buttonAtRest(const Picture& p, int buttonX, int buttonY) {
    const Rgb c = pixelAt(p, buttonX + 185, buttonY + 6);
    return int(c.b) - int(c.r) < 25 && c.b > 10;
}

// A 36-byte record as a previous session left it: a name, then bytes of an older, longer name.
std::vector<uint8_t> previousRecord() {
    std::vector<uint8_t> bytes(HIGH_SCORE_FILE_SIZE, 0);
    const char* name = "Previous champion!!";
    std::memcpy(bytes.data(), name, std::strlen(name) + 1);
    for (int i = int(std::strlen(name)) + 1; i < PLAYER_NAME_SIZE; ++i) bytes[size_t(i)] = uint8_t('a' + i);
    const int32_t checkPoints = 7, cash = 1234;
    std::memcpy(&bytes[28], &checkPoints, 4);
    std::memcpy(&bytes[32], &cash, 4);
    return bytes;
}

class RaceJourney : public JourneyTest {};

}  // namespace

TEST_F(RaceJourney, AWonRaceGoesThroughTheNameEntryToASavedRecordShownOnTheMenu) {
    {
        const std::vector<uint8_t> old = previousRecord();
        std::ofstream("doku/skor.ytl", std::ios::binary).write(reinterpret_cast<const char*>(old.data()), 36);
    }
    JournalBuilder j(1000, 20);
    PointerPath pointer(j);
    pointer.clickAt(800, 345);  // "High Score": the record read at start-up
    j.frames(1);
    const int oldRecordShown = j.frameCount() - 1;
    // Frame n releases Enter, n + 1 resets the race, n + 2 is the first race frame (clock 1000 + 20 (n + 2)).
    j.tap(SCAN_ENTER).hold(SCAN_UP).frames(80);
    const int afterScoring = j.frameCount() - 1;
    // Coasting with the clock read once a second: one second off per frame until the time is up.
    j.lift(SCAN_UP).step(1000).frames(350);
    // The name-entry screen takes typed text from its first frame on.
    j.step(20).frames(3).type("Zarvola 7").frames(2);
    const int typed = j.frameCount() - 1;
    pointer.moveTo(800, 675);  // over "OK"
    j.frames(1);
    const int okLit = j.frameCount() - 1;
    j.holdMouse(0).frames(1).liftMouse(0).frames(4);
    const int backAtMenu = j.frameCount() - 1;

    Standings standings;
    Picture timeUp;  // the race frame that found the time up, as it was shown
    JourneyRun run = runJourney(
        j, {oldRecordShown, afterScoring, typed, okLit, backAtMenu}, [&](int) { noteStandings(&standings); },
        [&](int) {
            if (gameState == RACE_END) timeUp = scriptReadPicture();
        });

    EXPECT_EQ(
        withoutRepeats(run.statesBeforeFrame),
        (std::vector<int32_t>{MENU, NEW_RACE, RACING, RACE_END, NAME_ENTRY, SAVE_SCORE, BACK_TO_MENU, MENU}));
    EXPECT_EQ(run.exitCode, 0);

    // The player took the checkpoint straight ahead, then coasted; of the computer taxis only Zembo reached
    // the next one. A tie at the top is the player's win.
    EXPECT_EQ(standings.player, 1);
    const int32_t opponents[OPPONENT_SLOTS] = {0, 0, 0, 1, 0, 0};
    for (int i = 0; i < OPPONENT_SLOTS; ++i)
        EXPECT_EQ(standings.opponents[i], opponents[i]) << raceWorld.opponentTable.entries[i].name;

    // The menu showed the record of the previous session.
    ASSERT_EQ(run.pictures.count(oldRecordShown), 1u);
    const Picture& menuBefore = run.pictures[oldRecordShown];
    // The name after "Player name: ", clear of the HUD's large "OYUNCU" that overlaps the line's start.
    EXPECT_GE(font.inkShown(menuBefore, 60 + 130, 300, 1, "Previous champion!!"), 0.97);
    EXPECT_GE(font.inkShown(menuBefore, 60, 330, 1, "Check Point : 7   Cash :  1234"), 0.97);
    EXPECT_TRUE(buttonLit(menuBefore, 710, 320)) << "\"High Score\" under the pointer";
    EXPECT_TRUE(buttonAtRest(menuBefore, 710, 180)) << "\"New Game\"";

    // The HUD soon after the checkpoint: the player's count, the followed car's name and count, and the
    // time. The race clock ticked in the first race frame and once more 50 frames (1000 ms) later.
    ASSERT_EQ(run.pictures.count(afterScoring), 1u);
    const Picture& hud = run.pictures[afterScoring];
    EXPECT_GE(font.inkShown(hud, 15, 75, 1, "Oyuncu : 1"), 0.97);
    EXPECT_LT(font.inkShown(hud, 15 + 90, 75, 1, "0"), 0.9) << "the count is not 0";
    EXPECT_GE(font.inkShown(hud, 15, 95, 1, "Zambilo : 0"), 0.97);
    EXPECT_GE(font.inkShown(hud, 15, 300, HUD_LARGE_SCALE, "OYUNCU"), 0.97);
    EXPECT_GE(font.inkShown(hud, 15, 350, HUD_LARGE_SCALE, "  1"), 0.97);
    EXPECT_GE(font.inkShown(hud, 470, 15, 1, "Time : 348"), 0.97);
    EXPECT_LT(font.inkShown(hud, 470 + 90, 15, 1, "9"), 0.9) << "the last digit is not 9";

    // The name as typed, and "OK" lit only under the pointer.
    ASSERT_EQ(run.pictures.count(typed), 1u);
    EXPECT_GE(font.inkShown(run.pictures[typed], 250, 200, 1, "Zarvola 7"), 0.97);
    EXPECT_GE(font.inkShown(run.pictures[typed], 150, 150, 1, "Player name: "), 0.97);
    EXPECT_TRUE(buttonAtRest(run.pictures[typed], 700, 650));
    ASSERT_EQ(run.pictures.count(okLit), 1u);
    EXPECT_TRUE(buttonLit(run.pictures[okLit], 700, 650));

    // The record: the new name and its terminator over the old field, the counts the race carries (none).
    const std::vector<uint8_t> old = previousRecord();
    const std::vector<uint8_t> bytes = fileBytes("doku/skor.ytl");
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 10), std::string("Zarvola 7\0", 10));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 10, bytes.begin() + 28),
              std::vector<uint8_t>(old.begin() + 10, old.begin() + 28));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 28, bytes.end()), std::vector<uint8_t>(8, 0));

    // Back at the menu, still on the high-score panel, now with the new record; the taxis reset.
    ASSERT_EQ(run.pictures.count(backAtMenu), 1u);
    EXPECT_GE(font.inkShown(run.pictures[backAtMenu], 60 + 130, 300, 1, "Zarvola 7"), 0.97);
    EXPECT_LT(font.inkShown(run.pictures[backAtMenu], 60 + 130, 300, 1, "Previous champion!!"), 0.9);
    EXPECT_GE(font.inkShown(run.pictures[backAtMenu], 60, 330, 1, "Check Point : 0   Cash :  0"), 0.97);
    EXPECT_EQ(raceWorld.playerTaxi.checkpoints, 0);
    EXPECT_EQ(raceWorld.raceClock.remaining, 350.0f);

    // The last race frame still ran its HUD: no time left, the player's one checkpoint.
    ASSERT_GT(timeUp.width, 0);
    EXPECT_GE(font.inkShown(timeUp, 470, 15, 1, "Time : 0"), 0.97);
    EXPECT_GE(font.inkShown(timeUp, 15, 75, 1, "Oyuncu : 1"), 0.97);
}

TEST_F(RaceJourney, ALostRaceEndsOnTheGameOverScreenAndItsButtonLeadsBackToTheMenu) {
    JournalBuilder j(1000, 20);
    PointerPath pointer(j);
    // The player stays in the box; in the first hundred frames of 20 ms an opponent reaches the
    // checkpoint ahead of it, and then the clock is left to run out at a second per frame.
    j.tap(SCAN_ENTER).frames(100).step(1000).frames(355);
    const int gameOver = j.frameCount() - 1;
    pointer.moveTo(520, 455);  // over "Back Menu"
    j.frames(1);
    const int lit = j.frameCount() - 1;
    j.holdMouse(0).frames(1).liftMouse(0).frames(3);
    const int menu = j.frameCount() - 1;

    Standings standings;
    int lastRaceFrame = -1;
    JourneyRun run = runJourney(j, {gameOver, lit, menu}, [&](int frame) {
        noteStandings(&standings);
        if (gameState == RACING) lastRaceFrame = frame;
    });

    EXPECT_EQ(withoutRepeats(run.statesBeforeFrame),
              (std::vector<int32_t>{MENU, NEW_RACE, RACING, RACE_END, GAME_OVER, BACK_TO_MENU, MENU}));
    // Seconds come off in race frames 3 and 53 (clock 1060 and 2060), then in every frame from 103
    // (clock 4040) on: the 350th in frame 450.
    EXPECT_EQ(lastRaceFrame, 450);
    EXPECT_EQ(standings.player, 0);
    EXPECT_EQ(standings.opponents[0], 1) << "Zambilo took the first checkpoint";
    for (int i = 1; i < OPPONENT_SLOTS; ++i)
        EXPECT_EQ(standings.opponents[i], 0) << raceWorld.opponentTable.entries[i].name;

    ASSERT_EQ(run.pictures.count(gameOver), 1u);
    ASSERT_EQ(run.statesBeforeFrame[size_t(gameOver)], GAME_OVER);
    const Picture& over = run.pictures[gameOver];
    EXPECT_GE(font.inkShown(over, 150, 150, 1, " LOST :  G A M E  O V E R ."), 0.97);
    EXPECT_GE(font.inkShown(over, 70, 70, 1, "Game Over : "), 0.97);
    EXPECT_TRUE(buttonAtRest(over, 430, 430));
    EXPECT_TRUE(buttonAtRest(over, 430, 490));
    ASSERT_EQ(run.pictures.count(lit), 1u);
    EXPECT_TRUE(buttonLit(run.pictures[lit], 430, 430)) << "\"Back Menu\" under the pointer";
    EXPECT_TRUE(buttonAtRest(run.pictures[lit], 430, 490)) << "\"Exit\"";

    // The menu's HUD shows the new race's start: every count 0 and the full time.
    ASSERT_EQ(run.pictures.count(menu), 1u);
    EXPECT_EQ(run.statesBeforeFrame[size_t(menu)], MENU);
    EXPECT_GE(font.inkShown(run.pictures[menu], 15, 95, 1, "Zambilo : 0"), 0.97);
    EXPECT_GE(font.inkShown(run.pictures[menu], 470, 15, 1, "Time : 350"), 0.97);
    EXPECT_FALSE(std::filesystem::exists("doku/skor.ytl")) << "a lost race stores nothing";
}

TEST_F(RaceJourney, ClosingTheWindowInTheMiddleOfARaceEndsTheProgramThere) {
    JournalBuilder j(1000, 20);
    j.tap(SCAN_ENTER).hold(SCAN_UP).frames(40).close().frames(30);
    float zAtClose = 0;
    JourneyRun run = runJourney(j, {}, [&](int) { zAtClose = raceWorld.playerTaxi.z; });
    // The close arrives before frame 42, which never runs, nor does any later one.
    ASSERT_EQ(run.statesBeforeFrame.size(), 42u);
    EXPECT_EQ(run.statesBeforeFrame.back(), RACING);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LT(zAtClose, 0.0f) << "the player was driving";
    EXPECT_EQ(gameState, RACING);
    EXPECT_TRUE(scriptMessages().empty());
    EXPECT_FALSE(std::filesystem::exists("doku/skor.ytl"));
}
