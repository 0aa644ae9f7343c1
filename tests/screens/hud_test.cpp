// The HUD: its texts with printf's formats, and where drawHud puts them on a real picture.
#include "screens/hud.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gl_window.h"
#include "race/opponents.h"
#include "race/race_clock.h"
#include "race/taxi.h"
#include "render/render.h"
#include "scene/camera.h"
#include "shell/game_state.h"
#include "support/test_art.h"

namespace {

// A race in progress: the player on 3, six named opponents on 0 to 5, the player watched.
class Hud : public testing::Test {
protected:
    // Rebuilt in SetUp, so each test starts from the same frame; tests change only fps and
    // slowMotion before formatting again.
    FrameRecord frame;  // the frame the HUD is drawn in

    // The HUD reads the shared globals directly, so every test resets them here. Each taxi is
    // zeroed before its count is set, so nothing left by an earlier test gets through. Opponent i
    // gets i checkpoints, giving Ada 0 up to Filiz 5.
    void SetUp() override {
        raceWorld.playerTaxi = {};
        raceWorld.playerTaxi.checkpoints = 3;
        raceWorld.opponentTable.count = OPPONENT_SLOTS;
        const char* names[OPPONENT_SLOTS] = {"Ada", "Bora", "Cem", "Deniz", "Ece", "Filiz"};
        for (int32_t i = 0; i < OPPONENT_SLOTS; ++i) {
            std::strcpy(raceWorld.opponentTable.entries[i].name, names[i]);
            raceWorld.opponentTable.entries[i].taxi = {};
            raceWorld.opponentTable.entries[i].taxi.checkpoints = i;
        }
        // View target 0 watches the player, so the large lines read "OYUNCU" and "  3".
        viewTarget = 0;
        frame = FrameRecord();
        frame.fps = 61.4f;
        frame.width = 1024;
        frame.height = 768;
        // The speed line shows a tenth of this value, rounded: 754 is drawn as "75".
        speedometerValue = 754.0f;
        raceWorld.raceClock.remaining = 349.0f;
    }

    // Formats into a fixed array of HUD_MAX_LINES and keeps only the first count entries, in the
    // order formatHudLines wrote them.
    std::vector<HudLine> lines() {
        HudLine out[HUD_MAX_LINES];
        const int32_t count = formatHudLines(raceWorld, frame, out);
        return std::vector<HudLine>(out, out + count);
    }

    // Matches positions with exact float equality, which works because every HUD position is a
    // whole-number constant. The returned pointer points into all, so it is valid only while that
    // vector lives.
    const HudLine* find(const std::vector<HudLine>& all, float x, float y) {
        for (const HudLine& line : all)
            if (line.x == x && line.y == y) return &line;
        return nullptr;
    }

    std::string textAt(float x, float y) {
        const std::vector<HudLine> all = lines();
        const HudLine* line = find(all, x, y);
        return line ? line->text : "<none>";
    }
};

// Walks right along row y while the pixels are white. It returns the first non-white column, or
// the picture width. With the solid font, that column is where a line's bar ends.
int barEnd(const Picture& picture, int x, int y) {
    while (x < picture.width && pixelAt(picture, x, y) == WHITE) ++x;
    return x;
}

}  // namespace

TEST_F(Hud, PrintsEveryLineInOrderWithItsFormat) {
    const std::vector<HudLine> all = lines();
    struct Expected {
        float x, y;
        TextStyle style;
        std::string text;
    };
    // Style 1 marks the large lines, which are drawn at 1.8 times the size. The opponent rows run
    // 20 pixels apart from y 75, one row per table entry.
    const Expected expected[] = {
        {750, 15, 3, HUD_CREDIT},
        {15, 15, 3, "Fps : 61"},
        {15, 35, 3, "C-Camera,K-Horn,L.CTRL-Slow motion"},
        {15, 55, 3, "V- Other Car view"},
        {15, 75, 3, "Oyuncu : 3"},
        {15, 95, 3, "Ada : 0"},
        {15, 115, 3, "Bora : 1"},
        {15, 135, 3, "Cem : 2"},
        {15, 155, 3, "Deniz : 3"},
        {15, 175, 3, "Ece : 4"},
        {15, 195, 3, "Filiz : 5"},
        {15, 300, 1, "OYUNCU"},
        {15, 350, 1, "  3"},
        {870, 700, 3, "75"},
        {470, 15, 3, "Time : 349"},
    };
    // Asserted rather than expected, so the indexing below stays in range.
    ASSERT_EQ(all.size(), std::size(expected));
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].x, expected[i].x) << i;
        EXPECT_EQ(all[i].y, expected[i].y) << i;
        EXPECT_EQ(all[i].style, expected[i].style) << i;
        EXPECT_EQ(all[i].text, expected[i].text) << i;
    }
    // rfind from position 0 returns 0 only when the credit starts with the prefix.
    EXPECT_EQ(std::string(HUD_CREDIT).rfind("Created by ", 0), 0u);
    // The first glyph starts at x, each further glyph adds 10, and the last one is 16 wide. So an
    // n-glyph credit ends at 750 + (n-1)*10 + 16, and it fits only if n is at most 26.
    EXPECT_LE(750 + (std::strlen(HUD_CREDIT) - 1) * 10 + 16, 1024u) << "the credit fits on the screen";
}

TEST_F(Hud, NumbersRoundAsPrintfRoundsThem) {
    struct Case {
        float speed, fps, remaining;
        const char* speedText;
        const char* fpsText;
        const char* timeText;
    };
    // The half cases 59.5 and 7.5 show as 60 and 8, and 755 shows as 76.
    const Case cases[] = {
        {754, 59.5f, 350, "75", "Fps : 60", "Time : 350"},
        {755, 60.49f, 0, "76", "Fps : 60", "Time : 0"},
        {0, 0, 1, "0", "Fps : 0", "Time : 1"},
        {-40, 1000.7f, 12.5f, "-4", "Fps : 1001", "Time : 12"},
        {3004, 7.5f, 0.5f, "300", "Fps : 8", "Time : 0"},
        // Exact ...5 products of a float speed and the factor: the product as it stands lies above
        // the half, where a product rounded to a float first would sit on it and go to the even side.
        {765, 1, 1, "77", "Fps : 1", "Time : 1"},
        {25, 1, 1, "3", "Fps : 1", "Time : 1"},
        {-765, 1, 1, "-77", "Fps : 1", "Time : 1"},
    };
    // Each case sets all three inputs, and each textAt formats the whole HUD again.
    for (const Case& c : cases) {
        speedometerValue = c.speed;
        frame.fps = c.fps;
        raceWorld.raceClock.remaining = c.remaining;
        EXPECT_EQ(textAt(870, 700), c.speedText) << "speed " << c.speed;
        EXPECT_EQ(textAt(15, 15), c.fpsText) << "fps " << c.fps;
        EXPECT_EQ(textAt(470, 15), c.timeText) << "time " << c.remaining;
    }
}

TEST_F(Hud, TheLargeLinesFollowTheWatchedCar) {
    struct Case {
        uint32_t viewTarget;
        const char* label;
        const char* count;
    };
    // A view target n of 1 or more watches opponent n-1: 3 picks Cem with 2, and 6 picks Filiz
    // with 5. The count is printed right-aligned in three characters.
    const Case cases[] = {{0, "OYUNCU", "  3"}, {1, "Ada", "  0"}, {3, "Cem", "  2"}, {6, "Filiz", "  5"}};
    for (const Case& c : cases) {
        viewTarget = c.viewTarget;
        EXPECT_EQ(textAt(15, 300), c.label) << "view " << c.viewTarget;
        EXPECT_EQ(textAt(15, 350), c.count) << "view " << c.viewTarget;
    }
}

TEST_F(Hud, StandingsFollowTheTableCountAndNamesPrintLiterally) {
    // With no opponents, none of the six rows from y 95 to 195 at x 15 may appear.
    raceWorld.opponentTable.count = 0;
    std::vector<HudLine> all = lines();
    for (const HudLine& line : all) EXPECT_FALSE(line.x == 15 && line.y >= 95 && line.y <= 195) << line.text;
    EXPECT_NE(find(all, 15, 300), nullptr) << "the other lines keep their places";
    EXPECT_NE(find(all, 470, 15), nullptr);

    raceWorld.opponentTable.count = 2;
    // The longest name that still fits its field with a terminator.
    std::memset(raceWorld.opponentTable.entries[1].name, 'Z', OPPONENT_NAME_SIZE - 1);
    raceWorld.opponentTable.entries[1].name[OPPONENT_NAME_SIZE - 1] = 0;
    std::strcpy(raceWorld.opponentTable.entries[0].name, "100%s%d");
    // Target 1 watches entry 0, so its "%" name must also come out literally in the large label.
    viewTarget = 1;
    EXPECT_EQ(textAt(15, 95), "100%s%d : 0");
    EXPECT_EQ(textAt(15, 115), std::string(OPPONENT_NAME_SIZE - 1, 'Z') + " : 1");
    EXPECT_EQ(textAt(15, 300), "100%s%d");
}

TEST_F(Hud, SlowMotionNoticeOnlyWhileSlowMotionIsOn) {
    EXPECT_EQ(textAt(350, 50), "<none>");
    frame.slowMotion = true;
    EXPECT_EQ(textAt(350, 50), "SLOW MOTION!!!");
    const std::vector<HudLine> all = lines();
    // The notice uses the large style, like the watched car's lines.
    EXPECT_EQ(find(all, 350, 50)->style, 1);
}

// Drawn for real with a font of solid glyphs, each line is a white bar whose ends and rows tell its place.
TEST_F(Hud, DrawsEveryLineAtItsPlace) {
    // Needs a real GL context of the same size as the frame, so that picture coordinates match HUD
    // positions.
    ASSERT_TRUE(scriptEnsureGl(1024, 768));
    renderSetWindowSize(1024, 768);
    bitmapFont.build();
    useSolidFont();

    struct Bar {
        int x, y;
        float scale;
        int glyphs;
    };
    const int credit = int(std::strlen(HUD_CREDIT));
    // The glyph counts are the lengths of the expected texts: "Fps : 61" is 8, and the help line
    // is 34.
    const Bar bars[] = {
        {750, 15, 1, credit}, {15, 15, 1, 8},     {15, 35, 1, 34},    {15, 55, 1, 17},  {15, 75, 1, 10},
        {15, 95, 1, 7},       {15, 115, 1, 8},    {15, 135, 1, 7},    {15, 155, 1, 9},  {15, 175, 1, 7},
        {15, 195, 1, 9},      {15, 300, 1.8f, 6}, {15, 350, 1.8f, 3}, {870, 700, 1, 2}, {470, 15, 1, 10},
    };
    // The first pass checks every bar with the notice off. The second pass checks only the notice.
    for (int slow = 0; slow < 2; ++slow) {
        frame.slowMotion = slow != 0;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderOverlay(true);
        drawHud(raceWorld, frame);
        renderOverlay(false);
        const Picture p = scriptReadPicture();
        ASSERT_EQ(p.width, 1024);
        if (!slow) {
            for (const Bar& b : bars) {
                // For example, "OYUNCU" in the large size ends at 15 + 5*18 + 28.8 = 133.8.
                const float end = b.x + (b.glyphs - 1) * 10 * b.scale + 16 * b.scale;
                // Three rows above the baseline lies inside the glyph cell, which reaches 16*scale
                // up from y.
                EXPECT_NEAR(barEnd(p, b.x, b.y - 3), end, 1.0f) << "line at " << b.x << ", " << b.y;
                EXPECT_NE(pixelAt(p, b.x + 2, b.y + 2), WHITE) << "below the line at " << b.x << ", " << b.y;
                // This row is two pixels above the cell. For the top lines it is negative and
                // skipped: 15 - 16 - 2 = -3.
                const int above = b.y - int(16 * b.scale) - 2;
                if (above >= 0) {
                    EXPECT_NE(pixelAt(p, b.x + 2, above), WHITE)
                        << "above the line at " << b.x << ", " << b.y;
                }
            }
        }
        // "SLOW MOTION!!!" in the large size at (350, 50).
        const Rgb notice = pixelAt(p, 400, 45);
        // This pixel is white only when the notice is drawn.
        EXPECT_EQ(notice == WHITE, slow == 1) << "slow motion " << slow;
        if (slow) {
            // The 14 glyphs of the notice end at 350 + 13*18 + 28.8 = 612.8.
            EXPECT_NEAR(barEnd(p, 350, 45), 350 + 13 * 18 + 28.8f, 1.0f);
        }
    }
}

// Each line goes out as one vertex array; the glyph lists that print every other text are the reference,
// drawn for real with the game's font over a coloured background, large lines and high code-page bytes
// included.
TEST_F(Hud, EachLineAsOneVertexArrayDrawsThePixelsOfTheGlyphLists) {
    // The game's font bitmap comes from ZARVOLA_ASSETS. Load problems show up as script messages,
    // so the messages are cleared first and must stay empty.
    const char* assets = std::getenv("ZARVOLA_ASSETS");
    ASSERT_NE(assets, nullptr);
    ASSERT_TRUE(scriptEnsureGl(1024, 768));
    renderSetWindowSize(1024, 768);
    bitmapFont.build();
    scriptClearMessages();
    bitmapFont.fontTexture = loadMipmappedTexture((std::string(assets) + "/font.bmp").c_str());
    ASSERT_TRUE(scriptMessages().empty()) << "the game's font is needed";
    // Slow motion, a watched opponent, a name with bytes above 127 and a "%", and a four-digit
    // speed bring in the large lines and the edge cases.
    frame.slowMotion = true;
    viewTarget = 3;
    std::strcpy(raceWorld.opponentTable.entries[4].name, "\xDE\xFE\xD0\xF0\xDD\xFD %");
    speedometerValue = 1234.0f;

    // With glyphLists set, each formatted line goes through bitmapFont.print, and that picture is
    // the reference. Otherwise drawHud draws the lines. Both start from the same background.
    auto render = [this](bool glyphLists) {
        glClearColor(0.3f, 0.5f, 0.7f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderOverlay(true);
        if (glyphLists) {
            HudLine all[HUD_MAX_LINES];
            const int32_t count = formatHudLines(raceWorld, frame, all);
            for (int32_t i = 0; i < count; ++i)
                bitmapFont.print(frame.height, all[i].x, all[i].y, all[i].style, 0.0f, all[i].text);
        } else {
            drawHud(raceWorld, frame);
        }
        renderOverlay(false);
        return scriptReadPicture();
    };
    const Picture reference = render(true);
    const Picture arrays = render(false);
    // After drawHud, the arrays and blending must be off and the font texture still bound, so
    // later drawing finds the state it expects.
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), bitmapFont.fontTexture);

    // The sizes must match before the pixel loop indexes both pictures.
    ASSERT_EQ(arrays.rgb.size(), reference.rgb.size());
    // The first mismatch is recorded when differing is still 0.
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x)
            if (pixelAt(arrays, x, y) != pixelAt(reference, x, y) && differing++ == 0) firstX = x, firstY = y;
    }
    EXPECT_EQ(differing, 0) << "first at " << firstX << ", " << firstY;
    // The comparison means something only where text was drawn: every line shows in its own box.
    const Rgb background = pixelAt(reference, 1000, 760);
    HudLine all[HUD_MAX_LINES];
    const int32_t count = formatHudLines(raceWorld, frame, all);
    for (int32_t i = 0; i < count; ++i) {
        const float scale = all[i].style == 1 ? 1.8f : 1.0f;
        // n*10 + 6 equals (n-1)*10 + 16, the same line end used elsewhere.
        const int right = int(all[i].x + (std::strlen(all[i].text) * 10 + 6) * scale);
        int shown = 0;
        // Scans the glyph cell above the baseline. At least one changed pixel shows the line was
        // really drawn, so an empty match proves nothing.
        for (int y = std::max(0, int(all[i].y - 16 * scale)); y < int(all[i].y); ++y)
            for (int x = int(all[i].x); x < right && x < 1024; ++x)
                shown += pixelAt(reference, x, y) != background;
        EXPECT_GT(shown, 0) << all[i].text;
    }
}

// Over a white picture, the race's HUD darkens a strip round each line's glyph cells and nothing beyond it,
// and the menu's HUD, printed over the menu panel's own texts, darkens nothing.
TEST_F(Hud, TheRaceHudDarkensAStripBehindEachLineAndTheMenuHudNone) {
    ASSERT_TRUE(scriptEnsureGl(1024, 768));
    renderSetWindowSize(1024, 768);
    bitmapFont.build();
    useSolidFont();
    // The white clear makes any darkening measurable.
    auto render = [this](void (*draw)(const RaceWorld&, const FrameRecord&)) {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderOverlay(true);
        draw(raceWorld, frame);
        renderOverlay(false);
        return scriptReadPicture();
    };
    const Picture race = render(drawRaceHud);
    const Picture menu = render(drawHud);
    // Both HUD draws must leave blending off.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[3], 1.0f) << "the current colour is opaque white again";

    // The grey that white becomes under an opaque-black backing at HUD_BACKING_OPACITY, rounded.
    const uint8_t dark = uint8_t(std::lround(255 * (1 - HUD_BACKING_OPACITY)));
    EXPECT_LT(dark, 128) << "the strip is dark";
    // The tolerance of 2 absorbs blending rounding, and equal channels rule out colour.
    auto isDark = [dark](Rgb c) { return std::abs(c.r - dark) <= 2 && c.r == c.g && c.g == c.b; };
    const std::vector<HudLine> all = lines();
    for (const HudLine& line : all) {
        const HudBox box = hudLineBox(line);
        // inLeft and inTop lie one pixel inside the strip, while below and right lie one pixel
        // past it.
        const int inLeft = int(box.x) + 1, inTop = int(box.y) + 1;
        const int below = int(box.y + box.height) + 1, right = int(box.x + box.width) + 1;
        EXPECT_TRUE(isDark(pixelAt(race, inLeft, int(line.y) - 4))) << "left of \"" << line.text << "\"";
        // The top lines' strips run off the top edge of the window.
        if (box.y >= 0) {
            EXPECT_TRUE(isDark(pixelAt(race, int(line.x) + 4, inTop))) << "above \"" << line.text << "\"";
        }
        // The solid glyphs are drawn over the strip, so they stay white.
        EXPECT_EQ(pixelAt(race, int(line.x) + 4, int(line.y) - 4), WHITE)
            << "the glyphs of \"" << line.text << "\"";
        EXPECT_EQ(pixelAt(race, right, int(line.y) - 4), WHITE)
            << "right of the strip of \"" << line.text << "\"";
        // Below the strip, unless the next line's strip starts there.
        bool covered = false;
        for (const HudLine& other : all) {
            const HudBox b = hudLineBox(other);
            covered |=
                line.x + 4 >= b.x && line.x + 4 < b.x + b.width && below >= b.y && below < b.y + b.height;
        }
        if (!covered) {
            EXPECT_EQ(pixelAt(race, int(line.x) + 4, below), WHITE) << "below \"" << line.text << "\"";
        }
        // The menu HUD draws no strip, so the same point stays white.
        EXPECT_EQ(pixelAt(menu, inLeft, int(line.y) - 4), WHITE) << "the menu's \"" << line.text << "\"";
    }
}
