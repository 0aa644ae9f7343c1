// The name editor's rules, the name-entry frame's copies into the record, and the high-score panel.
#include "screens/name_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "race/race_clock.h"
#include "screens/high_score.h"
#include "screens/menu_screens.h"
#include "screens/screen_run.h"
#include "shell/game_state.h"

namespace {

// One scripted edit: a TYPE step feeds every byte of `bytes` to append in order, while a BACKSPACE
// step ignores `bytes` and deletes once.
struct EditStep {
    enum Kind { TYPE, BACKSPACE } kind;
    std::string bytes;
};

// Replays the steps on a fresh, initialised TextEntry and returns its text, so every case starts
// from an empty name whatever an earlier case left behind.
std::string edit(const std::vector<EditStep>& steps) {
    TextEntry entry;
    entry.init();
    for (const EditStep& step : steps) {
        if (step.kind == EditStep::BACKSPACE) {
            entry.backspace();
        } else {
            for (char c : step.bytes) entry.append(uint8_t(c));
        }
    }
    return entry.text();
}

// Walks right from (x, y) while the pixels stay white and returns the first column that is not
// white, or the picture width. With the solid test font a text line is one white bar, so this
// measures it: a glyph advances 10 px and the last one spans 16, so "ALI" from x 250 ends at 250 +
// 2 * 10 + 16 = 286.
int barEnd(const Picture& picture, int x, int y) {
    while (x < picture.width && pixelAt(picture, x, y) == WHITE) ++x;
    return x;
}

}  // namespace

// Each case holds one rule of the editor: the cap of 19 characters, a harmless backspace on an
// empty name, the refused control bytes and grave accent, and tab, bytes above 127 and percent
// signs kept as typed.
TEST(TextEntry, KeepsItsRules) {
    struct Case {
        const char* what;
        std::vector<EditStep> steps;
        std::string expected;
    };
    const std::string letters25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    const Case cases[] = {
        {"25 letters keep the first 19", {{EditStep::TYPE, letters25}}, letters25.substr(0, 19)},
        {"backspace frees the 19th place for a new letter",
         {{EditStep::TYPE, letters25}, {EditStep::BACKSPACE, ""}, {EditStep::TYPE, "z"}},
         letters25.substr(0, 18) + "z"},
        {"backspace on an empty name", {{EditStep::BACKSPACE, ""}, {EditStep::TYPE, "A"}}, "A"},
        {"Backspace, Enter, Escape and the grave accent are refused",
         {{EditStep::TYPE, std::string("A\x08"
                                       "B\x0D"
                                       "C\x1B"
                                       "D`E")}},
         "ABCDE"},
        {"Tab is a character", {{EditStep::TYPE, "A\tB"}}, "A\tB"},
        {"code page letters above 127",
         {{EditStep::TYPE, "\xDE\xFE\xD0\xF0\xDD\xFD"}},
         "\xDE\xFE\xD0\xF0\xDD\xFD"},
        {"a percent sign is a character", {{EditStep::TYPE, "50%s"}}, "50%s"},
    };
    // Every case runs on its own entry through edit, and a failure names the case by its `what`.
    for (const Case& c : cases) EXPECT_EQ(edit(c.steps), c.expected) << c.what;
}

// The hook sets the state before the single frame, so that frame runs the name-entry screen. The
// record's old name is longer than the new one, so bytes copied past the new terminator would show
// as changed.
TEST(NameEntryScreen, CopiesTheFiguresAndOnlyTheNameWithItsTerminator) {
    TempFolder folder;
    JournalBuilder j;
    j.frames(1);
    runScreens(j, {}, [](int) {
        gameState = NAME_ENTRY;
        raceWorld.raceClock.checkpointTally = 12;
        raceWorld.raceClock.cash = 34;
        // Eleven bytes: the ten letters and their terminator.
        std::memcpy(highScore.playerName, "ABCDEFGHIJ", 11);
        nameEntry.init();
        for (char c : std::string("XY")) nameEntry.append(uint8_t(c));
    });
    EXPECT_EQ(highScore.checkPoints, 12);
    EXPECT_EQ(highScore.cash, 34);
    // The bytes after the new name's terminator keep what the record held.
    EXPECT_EQ(std::memcmp(highScore.playerName, "XY\0DEFGHIJ", 11), 0);
    // The frame leaves the flag at 1.
    EXPECT_EQ(nameEntryActive, 1);
}

TEST(NameEntryScreen, ATypedNameShowsInTheNextFrame) {
    TempFolder folder;
    JournalBuilder j;
    j.frames(3).type("ALI").frames(1);
    // A race frame, the race's end, a first name entry; the fourth frame sees the typed name.
    ScreenRun r = runScreens(j, {2, 3}, [](int frame) {
        if (frame == 0) gameState = RACING;
        if (frame == 1) gameState = RACE_END;
    });
    EXPECT_EQ(r.statesBeforeFrame, (std::vector<int32_t>{RACING, RACE_END, NAME_ENTRY, NAME_ENTRY}));
    EXPECT_STREQ(nameEntry.text(), "ALI");
    // Two points of the field's row with the same colour mean no white bar runs across it.
    EXPECT_EQ(pixelAt(r.pictures[2], 255, 192), pixelAt(r.pictures[2], 300, 192)) << "an empty field";
    EXPECT_EQ(barEnd(r.pictures[3], 250, 192), 250 + 2 * 10 + 16);
}

// Backspace reaches the editor twice, as a key-down and as character 8: the key-down deletes and the
// character adds nothing, so one press removes exactly one letter.
TEST(NameEntryScreen, BackspaceDeletesOnItsKeyDownAndItsCharacterAddsNothing) {
    struct Case {
        const char* what;
        std::function<void(JournalBuilder&)> events;
        const char* text;
    };
    // backspace() sends both the key-down and character 8, while keyDown(8) and type("\x08") each
    // send one half. Only the key-down deletes, and a key-down of another code (46) deletes
    // nothing.
    const Case cases[] = {
        {"a press as the window reports it", [](JournalBuilder& j) { j.backspace(); }, "ABC"},
        {"two presses", [](JournalBuilder& j) { j.backspace().backspace(); }, "AB"},
        {"the key-down alone", [](JournalBuilder& j) { j.keyDown(8); }, "ABC"},
        {"character 8 alone", [](JournalBuilder& j) { j.type("\x08"); }, "ABCD"},
        {"another key's key-down", [](JournalBuilder& j) { j.keyDown(46); }, "ABCD"},
        {"a press, then a letter", [](JournalBuilder& j) { j.backspace().type("Z"); }, "ABCZ"},
    };
    // Each case gets its own folder and journal. "ABCD" is typed in the second frame, the case's
    // events follow one frame later, and one more frame lets the editor take them.
    for (const Case& c : cases) {
        TempFolder folder;
        JournalBuilder j;
        j.frames(1).type("ABCD").frames(1);
        c.events(j);
        j.frames(1);
        // The state is set only before frame 0, and the later frames are expected to stay in name
        // entry.
        runScreens(j, {}, [](int frame) {
            if (frame == 0) gameState = NAME_ENTRY;
        });
        EXPECT_STREQ(nameEntry.text(), c.text) << c.what;
    }
}

// A panel case: the name bytes written to the file and the glyph count expected on the "Player
// name" line.
struct PanelCase {
    const char* what;
    std::string name;  // the file's first 28 bytes, zero-padded
    int glyphs;        // glyphs of "Player name: " and the name
};

// Lets gtest print a case by its label instead of its raw bytes.
void PrintTo(const PanelCase& c, std::ostream* out) {
    *out << c.what;
}

class HighScorePanel : public testing::TestWithParam<PanelCase> {};

// The file holds 36 bytes: 28 bytes of name, zero-padded, then 8 'M' bytes that the panel reads as
// its two numbers.
TEST_P(HighScorePanel, PrintsTheNameLiterallyAndReadsAtMost28Bytes) {
    const PanelCase& c = GetParam();
    TempFolder folder;
    // The numbers right after the name are letters too: a reader past 28 bytes would print them.
    std::vector<char> bytes(36, 0);
    std::memcpy(bytes.data(), c.name.data(), c.name.size());
    std::memset(bytes.data() + 28, 'M', 8);
    std::ofstream(HIGH_SCORE_PATH, std::ios::binary).write(bytes.data(), 36);
    JournalBuilder j;
    j.frames(1);
    ScreenRun r = runScreens(j, {0}, [](int) { menuPanel = MENU_PANEL_HIGH_SCORE; });
    ASSERT_EQ(r.pictures.count(0), 1u);
    // The bar ends at 60 + (glyphs - 1) * 10 + 16. For "empty", 13 glyphs give 60 + 120 + 16 =
    // 196.
    EXPECT_EQ(barEnd(r.pictures[0], 60, 292), 60 + (c.glyphs - 1) * 10 + 16);
    // "Check Point : 1296911693   Cash :  1296911693": the numbers are the bytes "MMMM", 45 glyphs.
    EXPECT_EQ(barEnd(r.pictures[0], 60, 322), 60 + 44 * 10 + 16);
    // Four 'M' bytes, 0x4D each, fill the check-point count, which shows the panel read the record
    // into highScore.
    EXPECT_EQ(highScore.checkPoints, 0x4D4D4D4D);
}

// Each instance is named after its case's label, which is why the labels are plain identifiers.
INSTANTIATE_TEST_SUITE_P(Names, HighScorePanel,
                         testing::Values(PanelCase{"percent", "A%sB%d", 13 + 6}, PanelCase{"empty", "", 13},
                                         PanelCase{"full28", std::string(28, 'N'), 13 + 28}),
                         [](const testing::TestParamInfo<PanelCase>& info) {
                             return std::string(info.param.what);
                         });
