// The final standings after a race: their order, ranks and the player's mark, and where the game-over and
// name-entry screens show them, measured on the rendered screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "race/opponents.h"
#include "race/race_clock.h"
#include "race/taxi.h"
#include "screens/buttons.h"
#include "screens/hud.h"
#include "screens/pointer_path.h"
#include "screens/screen_run.h"
#include "shell/game_state.h"

namespace {

void nameOpponents() {
    raceWorld.opponentTable.count = OPPONENT_SLOTS;
    const char* names[OPPONENT_SLOTS] = {"Ada", "Bora", "Cem", "Deniz", "Ece", "Filiz"};
    for (int32_t i = 0; i < OPPONENT_SLOTS; ++i)
        std::strcpy(raceWorld.opponentTable.entries[i].name, names[i]);
}

void setCounts(int32_t player, const std::vector<int32_t>& opponents) {
    raceWorld.playerTaxi.checkpoints = player;
    for (size_t i = 0; i < opponents.size(); ++i)
        raceWorld.opponentTable.entries[i].taxi.checkpoints = opponents[i];
}

std::vector<std::string> standingsTexts() {
    HudLine lines[STANDINGS_LINES];
    const int32_t count = formatFinalStandings(raceWorld, lines, 150, 200);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_EQ(lines[i].x, 150.0f);
        EXPECT_EQ(lines[i].y, 200.0f + 25.0f * float(i));
        EXPECT_EQ(lines[i].style, NORMAL_TEXT);
        texts.push_back(lines[i].text);
    }
    return texts;
}

int barEnd(const Picture& picture, int x, int y) {
    while (x < picture.width && pixelAt(picture, x, y) == WHITE) ++x;
    return x;
}

}  // namespace

TEST(FinalStandings, MostCheckpointsFirstTiesShareARankAndThePlayerIsMarked) {
    nameOpponents();
    struct Case {
        int32_t player;
        std::vector<int32_t> opponents;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Lost: the player in the middle.
        {3,
         {0, 5, 2, 4, 1, 0},
         {"  1. Bora : 5", "  2. Deniz : 4", "> 3. Oyuncu : 3 <", "  4. Cem : 2", "  5. Ece : 1",
          "  6. Ada : 0", "  6. Filiz : 0"}},
        // A tie at the top is won: the player heads the opponents it tied with.
        {4,
         {4, 1, 4, 0, 0, 2},
         {"> 1. Oyuncu : 4 <", "  1. Ada : 4", "  1. Cem : 4", "  4. Filiz : 2", "  5. Bora : 1",
          "  6. Deniz : 0", "  6. Ece : 0"}},
        // Nobody scored: every car shares first place, in table order.
        {0,
         {0, 0, 0, 0, 0, 0},
         {"> 1. Oyuncu : 0 <", "  1. Ada : 0", "  1. Bora : 0", "  1. Cem : 0", "  1. Deniz : 0",
          "  1. Ece : 0", "  1. Filiz : 0"}},
        // Last, with two-digit counts ahead.
        {0,
         {12, 10, 1, 1, 3, 11},
         {"  1. Ada : 12", "  2. Filiz : 11", "  3. Bora : 10", "  4. Ece : 3", "  5. Cem : 1",
          "  5. Deniz : 1", "> 7. Oyuncu : 0 <"}},
    };
    for (const Case& c : cases) {
        setCounts(c.player, c.opponents);
        EXPECT_EQ(standingsTexts(), c.expected) << "player " << c.player;
    }
}

TEST(FinalStandings, NamesAreCutAtTheirFieldAndPrintedLiterally) {
    nameOpponents();
    raceWorld.opponentTable.count = 2;
    std::memset(raceWorld.opponentTable.entries[0].name, 'Z',
                OPPONENT_NAME_SIZE);  // no terminator in the field
    std::strcpy(raceWorld.opponentTable.entries[1].name, "100%s%d");
    setCounts(1, {2, 0});
    EXPECT_EQ(standingsTexts(),
              (std::vector<std::string>{"  1. " + std::string(OPPONENT_NAME_SIZE, 'Z') + " : 2",
                                        "> 2. Oyuncu : 1 <", "  3. 100%s%d : 0"}));
}

namespace {

// A screen after a race, drawn by the game with a font of solid glyphs: each standings line is a white bar as
// long as its text, on its own row, and the screen's own texts and buttons are where they were.
struct AfterRace {
    const char* name;
    bool lost;
    float listY;
    std::vector<std::pair<int, int>> buttons;  // top-left corners that must stay buttons
};

void checkStandingsOn(const AfterRace& c) {
    TempFolder folder;
    // One second per frame: the race clock takes a second off in every race frame.
    JournalBuilder j(1000, 1000);
    j.tap(SCAN_ENTER).frames(7);
    const int shown = j.frameCount() - 1;
    std::vector<std::string> expected;
    ScreenRun r = runScreens(j, {shown}, [&](int frame) {
        if (frame == 3) raceWorld.raceClock.remaining = 3.0f;
        if (gameState == RACE_END) {
            nameOpponents();
            setCounts(2, {1, c.lost ? 3 : 2, 0, 2, 0, 1});
            HudLine lines[STANDINGS_LINES];
            const int32_t count = formatFinalStandings(raceWorld, lines, 150, c.listY);
            expected.clear();
            for (int32_t i = 0; i < count; ++i) expected.push_back(lines[i].text);
        }
    });
    ASSERT_EQ(r.pictures.count(shown), 1u);
    EXPECT_EQ(r.statesBeforeFrame[shown], c.lost ? GAME_OVER : NAME_ENTRY);
    const Picture& p = r.pictures[shown];
    if (const char* out = std::getenv("ZARVOLA_SHOTS"))
        writePng(p, std::string(out) + "/standings_" + (c.lost ? "lost" : "won") + ".png");
    ASSERT_EQ(expected.size(), size_t(STANDINGS_LINES));
    EXPECT_EQ(expected[0], c.lost ? "  1. Bora : 3" : "> 1. Oyuncu : 2 <");
    for (size_t i = 0; i < expected.size(); ++i) {
        const int y = int(c.listY) + 25 * int(i);
        const int glyphs = int(expected[i].size());
        // Leading blanks are glyph cells too: with the solid font they are white like the rest.
        EXPECT_EQ(barEnd(p, 150, y - 5), 150 + (glyphs - 1) * 10 + 16) << expected[i];
        EXPECT_NE(pixelAt(p, 152, y + 4), WHITE) << "the row below \"" << expected[i] << "\"";
    }
    for (const auto& [x, y] : c.buttons)
        EXPECT_EQ(pixelAt(p, x + 190, y + 5), BUTTON_COLOUR) << x << ", " << y;
    if (c.lost) {
        EXPECT_EQ(barEnd(p, 150, 145), 150 + 26 * 10 + 16) << "\" LOST :  G A M E  O V E R .\"";
    } else {
        EXPECT_EQ(barEnd(p, 150, 145), 150 + 12 * 10 + 16) << "\"Player name: \"";
    }
    EXPECT_EQ(pixelAt(p, 75, 65), WHITE) << "the title at (70, 70)";
}

}  // namespace

// Each screen in its own case: the game keeps its state in globals, one run a process.
TEST(FinalStandings, TheGameOverScreenShowsThemBetweenTheVerdictAndTheButtons) {
    checkStandingsOn({"game over", true, 200, {{430, 430}, {430, 490}}});
}

TEST(FinalStandings, TheNameEntryAfterAWinShowsThemUnderTheNameField) {
    checkStandingsOn({"name entry", false, 270, {{700, 650}}});
}
