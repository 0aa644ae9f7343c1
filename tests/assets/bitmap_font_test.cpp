// The bitmap font rendered headless: where glyphs land, their scale by style, the blend, and the state left.
#include "assets/bitmap_font.h"

#include <gtest/gtest.h>

#include <string>

#include "gl_test_support.h"

namespace {

const Colour BLACK = {0, 0, 0}, WHITE = {255, 255, 255}, RED = {255, 0, 0}, GREEN = {0, 255, 0},
             BLUE = {0, 0, 255}, YELLOW = {255, 255, 0}, GREY = {100, 100, 100};

// A 256 by 256 font image. Most glyphs, like real ones, use the left half of their cell and leave the
// right half black: 'A' is white over red, '%' blue, 'd' yellow. 'B' fills its whole cell with green.
Colour fontPixel(int x, int y) {
    // Each byte code owns a 16 by 16 cell, sixteen cells to a row: 'A' (65) sits in cell column 1,
    // row 4, so its pixels are x 16 to 31, y 64 to 79.
    int code = (y / 16) * 16 + x / 16;
    int cellX = x % 16, cellY = y % 16;
    // 'B' is checked before the black right half so that it lights all 16 columns; the tests
    // measure full quad widths with it through the green channel.
    if (code == 'B') return GREEN;
    if (cellX >= 8) return BLACK;
    switch (code) {
        case 'A':
            return cellY < 8 ? WHITE : RED;
        case '%':
            return BLUE;
        case 'd':
            return YELLOW;
        default:
            return BLACK;
    }
}

// Each test gets a headless overlay and a freshly built font whose texture is the generated image;
// results are read back from the frame with scriptReadPicture.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openOverlay());
        std::string path = tempPath("font.bmp");
        ASSERT_TRUE(writeBmp(path, 256, 256, paint(256, 256, fontPixel)));
        bitmapFont.build();
        bitmapFont.fontTexture = loadMipmappedTexture(path.c_str());
        ASSERT_NE(bitmapFont.fontTexture, NO_TEXTURE);
    }
    // The window height goes in first; the tests show that y counts down from the top and names
    // the glyph's lower edge.
    void print(float x, float y, TextStyle style, float e, const char* text) {
        bitmapFont.print(glWindow.height, x, y, style, e, text);
    }
};

// The bounds start inverted so that the first matching pixel sets all four; empty() needs only
// `right`, which stays -1 until a match.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive pixel bounds
    bool empty() const { return right < 0; }
};

// The pixels whose `channel` is above half.
Box boxOf(const Picture& p, int channel) {
    // Channel 1 is green: with 'B' the box is exactly the drawn quad, because no other glyph drawn
    // in these tests has green.
    Box box;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y)[channel] > 128) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

TEST_F(FontTest, BuildMakesAListForEveryByte) {
    // `glyphs` is a base list name and list base + c draws byte c, so all 256 consecutive names
    // must exist, including those for control bytes.
    for (int c = 0; c < 256; ++c) ASSERT_TRUE(glIsList(bitmapFont.glyphs + c)) << c;
}

TEST_F(FontTest, GlyphLandsAtXWithItsLowerEdgeAtY) {
    struct Place {
        int x, y;
    };
    // The places cover the left edge (x 0), a cell whose top is row 0 (y 16), and the bottom row
    // of a 768-high window (y 767), where row y itself is off screen and skipped below.
    for (Place at : {Place{200, 300}, Place{0, 16}, Place{1000, 767}}) {
        glClear(GL_COLOR_BUFFER_BIT);
        print(float(at.x), float(at.y), 3, 0, "A");
        Picture p = scriptReadPicture();
        int x = at.x, y = at.y;
        // At scale 1 the cell spans y-16 to y-1: white rows reach y-9, red fills y-8 to y-1, and
        // column x+8 is already the black right half.
        EXPECT_TRUE(near(pixel(p, x, y - 16), WHITE)) << x << ", " << y;
        EXPECT_TRUE(near(pixel(p, x + 7, y - 9), WHITE)) << x << ", " << y;
        EXPECT_TRUE(near(pixel(p, x, y - 8), RED)) << x << ", " << y;
        EXPECT_TRUE(near(pixel(p, x + 7, y - 1), RED)) << x << ", " << y;
        EXPECT_TRUE(near(pixel(p, x + 8, y - 1), BLACK)) << x << ", " << y;
        if (y < p.height) {
            EXPECT_TRUE(near(pixel(p, x, y), BLACK)) << x << ", " << y;
        }
        if (y > 16) {
            EXPECT_TRUE(near(pixel(p, x, y - 17), BLACK)) << x << ", " << y;
        }
        if (x > 0) {
            EXPECT_TRUE(near(pixel(p, x - 1, y - 4), BLACK)) << x << ", " << y;
        }
    }
}

TEST_F(FontTest, NothingIsDrawnAtOrBelowTheWindowHeight) {
    // A baseline at or below the height draws nothing at all, even though the glyph's upper part
    // would be on screen; 767.5 still draws.
    for (float y : {768.0f, 768.5f, 800.0f}) {
        print(100, y, 3, 0, "BBB");
        EXPECT_TRUE(boxOf(scriptReadPicture(), 1).empty()) << y;
    }
    print(100, 767.5f, 3, 0, "B");
    EXPECT_FALSE(boxOf(scriptReadPicture(), 1).empty());
}

TEST_F(FontTest, StyleAndExtraScaleSetTheGlyphSize) {
    struct Case {
        TextStyle style;
        float e, scaleX, scaleY;
    };
    // Each case gives style, extra scale and expected width and height factors: styles 3 and 7
    // ignore e, style 4 keeps the width at 1, and its height tops out at 1.3 (e 0.8 and e 5
    // agree).
    const Case cases[] = {
        {3, 0, 1, 1},        {3, 0.7f, 1, 1},       {7, -0.4f, 1, 1},   {1, 0, 1.8f, 1.8f},
        {1, -2, 2.3f, 2.3f}, {1, 0.3f, 1.5f, 1.5f}, {0, 0, 0.9f, 0.9f}, {0, 1, 1.7f, 1.7f},
        {0, -1, 0.4f, 0.4f}, {4, 0, 1, 0.5f},       {4, 0.8f, 1, 1.3f}, {4, 5, 1, 1.3f},
    };
    const int x = 300, y = 400;
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        print(x, y, c.style, c.e, "B");
        Box box = boxOf(scriptReadPicture(), 1);
        ASSERT_FALSE(box.empty()) << "style " << c.style << ", e " << c.e;
        EXPECT_NEAR(box.left, x, 1) << "style " << c.style << ", e " << c.e;
        EXPECT_NEAR(box.bottom + 1, y, 1) << "style " << c.style << ", e " << c.e;
        // Right edge is x plus 16 times the width factor: style 1, e 0 gives 300 + 28.8, so
        // box.right + 1 should be near 329.
        EXPECT_NEAR(box.right + 1, x + 16 * c.scaleX, 1) << "style " << c.style << ", e " << c.e;
        EXPECT_NEAR(box.top, y - 16 * c.scaleY, 1) << "style " << c.style << ", e " << c.e;
    }
}

TEST_F(FontTest, ThePenAdvancesTenPixelsAGlyph) {
    // Ten glyphs at ten pixels each: the last starts at 190 and its 16-pixel quad ends at 206, so
    // the last lit column is 205.
    print(100, 200, 3, 0, "BBBBBBBBBB");
    Box box = boxOf(scriptReadPicture(), 1);
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.right, 205);  // the last quad ends 106 pixels right of x
    glClear(GL_COLOR_BUFFER_BIT);
    print(100, 200, 1, 0, "BB");
    box = boxOf(scriptReadPicture(), 1);
    // At factor 1.8 the second 'B' starts at 100 + 18 and ends 28.8 further on, at 146.8.
    EXPECT_NEAR(box.right + 1, 100 + 1.8 * (10 + 16), 1);  // advance scales with the style too
}

TEST_F(FontTest, PercentSignsArePrintedAsThemselves) {
    // The text is not treated as a format: '%', 'd', '%' land at x 100, 110 and 120, and x+4, y-8
    // lies in each one's coloured left half.
    print(100, 200, 3, 0, "%d%s%n");
    Picture p = scriptReadPicture();
    EXPECT_TRUE(near(pixel(p, 104, 192), BLUE));
    EXPECT_TRUE(near(pixel(p, 114, 192), YELLOW));
    EXPECT_TRUE(near(pixel(p, 124, 192), BLUE));
}

TEST_F(FontTest, TextIsCutAtItsCapacity) {
    // At scale 0.4 the glyph after 254 spaces starts at x 1016, the one after 255 at x 1020.
    std::string text = std::string(254, ' ') + "B";
    // Factor 0.4 gives a 4-pixel advance: 254 spaces put 'B' at 1016 as the 255th byte; with 255
    // spaces every 'B' falls after the cut and nothing green appears.
    print(0, 400, 0, -0.5f, text.c_str());
    Box box = boxOf(scriptReadPicture(), 1);
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(box.left, 1016, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    text = std::string(255, ' ') + "BBBB";
    print(0, 400, 0, -0.5f, text.c_str());
    EXPECT_TRUE(boxOf(scriptReadPicture(), 1).empty());
}

TEST_F(FontTest, BlackLeavesTheBackgroundAndColoursBlendBySourceColour) {
    // A grey background shows that black texels leave what is under them untouched.
    glClearColor(GREY[0] / 255.0f, GREY[1] / 255.0f, GREY[2] / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0, 0, 1);  // print paints with white whatever the colour was
    print(200, 300, 3, 0, "A");
    Picture p = scriptReadPicture();
    // Row 288 is cell row 4 (white), row 296 is cell row 12 (red), and column 212 is cell column
    // 12, in the black right half, so it stays grey.
    EXPECT_TRUE(near(pixel(p, 203, 288), WHITE));
    EXPECT_TRUE(near(pixel(p, 203, 296), Colour{255, 100, 100}));  // red * red + grey * (1 - red)
    EXPECT_TRUE(near(pixel(p, 212, 290), GREY));
}

TEST_F(FontTest, PrintLeavesTheStateItsContractNames) {
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(5, 6, 0);
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    // Both a real string and an empty one: the state must come back even when no glyph is drawn,
    // and each value is set to something else first, so one left alone would fail.
    for (const char* text : {"AB", ""}) {
        glColor3f(1, 0, 0);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glBindTexture(GL_TEXTURE_2D, 0);
        print(100, 100, 1, 0, text);
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 1.0f);
        EXPECT_EQ(colour[1], 1.0f);
        EXPECT_EQ(colour[2], 1.0f);
        EXPECT_EQ(colour[3], 1.0f);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        GLint modes[2], bound;
        glGetIntegerv(GL_POLYGON_MODE, modes);
        EXPECT_EQ(modes[0], GL_FILL) << '"' << text << '"';
        EXPECT_EQ(modes[1], GL_FILL) << '"' << text << '"';
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(TextureId(bound), bitmapFont.fontTexture);
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << i;
    }
}

}  // namespace
