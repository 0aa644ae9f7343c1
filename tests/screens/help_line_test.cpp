// The HUD's help line as the game prints it over a real picture: the keys of the bindings in force.
#include <gtest/gtest.h>

#include "platform/script.h"
#include "shell/game_state.h"
#include "support/journal_builder.h"
#include "support/test_art.h"

namespace {

int barEnd(const Picture& picture, int x, int y) {
    while (x < picture.width && pixelAt(picture, x, y) == WHITE) ++x;
    return x;
}

}  // namespace

// With a font of solid glyphs each line is a white bar, one glyph (10 pixels on) longer per character.
TEST(HelpLine, TheMenuPrintsTheKeysOfTheBindingsInForce) {
    struct Case {
        const char* bindings;  // the journal's [keys] lines, which a replay plays with
        int glyphs;
    };
    const Case cases[] = {
        {"", 34},                      // "C-Camera,K-Horn,L.CTRL-Slow motion"
        {"horn = F5\n", 35},           // "C-Camera,F5-Horn,L.CTRL-Slow motion"
        {"next_camera = PadY\n", 38},  // "PAD Y-Camera,K-Horn,L.CTRL-Slow motion"
    };
    for (const Case& c : cases) {
        TempFolder folder;
        JournalBuilder j;
        j.frames(2);
        Journal journal = j.journal();
        journal.bindings = c.bindings;
        Picture picture;
        scriptLoad(journal);
        scriptOnFrameStart([](int frame) {
            if (frame == 0) useTestScreenTextures();  // the solid font among them
        });
        scriptOnSwap([&](int frame) {
            if (frame == 1) picture = scriptReadPicture();
        });
        gameMain();
        scriptOnSwap(nullptr);
        scriptOnFrameStart(nullptr);
        ASSERT_EQ(picture.width, 1024) << c.bindings;
        EXPECT_EQ(gameState, MENU);
        EXPECT_EQ(barEnd(picture, 15, 32), 15 + (c.glyphs - 1) * 10 + 16) << c.bindings;
    }
}
