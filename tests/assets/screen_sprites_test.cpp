// Screen quads and the mouse cursor, rendered headless and read back.
#include "assets/screen_sprites.h"

#include <gtest/gtest.h>

#include "assets/manifest.h"
#include "gl_test_support.h"
#include "input/input_devices.h"

namespace {

const Colour RED = {255, 0, 0}, GREEN = {0, 255, 0}, BLUE = {0, 0, 255}, WHITE = {255, 255, 255},
             BLACK = {0, 0, 0}, GREY = {100, 100, 100};

// 40 by 40, one colour per quadrant: red top-left, green top-right, blue bottom-left, white bottom-right.
TextureId quadrantTexture() {
    std::string path = tempPath("quadrants.bmp");
    writeBmp(path, 40, 40, paint(40, 40, [](int x, int y) {
                 return y < 20 ? (x < 20 ? RED : GREEN) : (x < 20 ? BLUE : WHITE);
             }));
    return glWindow.loadClampedTexture(path.c_str());
}

TEST(ScreenQuad, ShowsThePictureUprightOverItsRectangle) {
    ASSERT_TRUE(openOverlay());
    TextureId texture = quadrantTexture();
    ASSERT_NE(texture, NO_TEXTURE);
    glBindTexture(GL_TEXTURE_2D, 0);
    drawScreenQuad(texture, glWindow.height, 100, 50, 200, 120);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(TextureId(bound), texture);
    Picture p = scriptReadPicture();
    EXPECT_TRUE(near(pixel(p, 150, 80), RED));
    EXPECT_TRUE(near(pixel(p, 250, 80), GREEN));
    EXPECT_TRUE(near(pixel(p, 150, 140), BLUE));
    EXPECT_TRUE(near(pixel(p, 250, 140), WHITE));
    // The rectangle covers columns 100 to 299 and rows 50 to 169 from the top, and nothing else.
    EXPECT_TRUE(near(pixel(p, 150, 50), RED));
    EXPECT_TRUE(near(pixel(p, 150, 49), BLACK));
    EXPECT_TRUE(near(pixel(p, 150, 169), BLUE));
    EXPECT_TRUE(near(pixel(p, 150, 170), BLACK));
    EXPECT_TRUE(near(pixel(p, 100, 80), RED));
    EXPECT_TRUE(near(pixel(p, 99, 80), BLACK));
    EXPECT_TRUE(near(pixel(p, 299, 140), WHITE));
    EXPECT_TRUE(near(pixel(p, 300, 140), BLACK));
}

TEST(ScreenQuad, TouchesTheWindowEdges) {
    ASSERT_TRUE(openOverlay());
    TextureId texture = quadrantTexture();
    drawScreenQuad(texture, glWindow.height, 0, 0, 40, 40);                              // top-left corner
    drawScreenQuad(texture, glWindow.height, 984, float(glWindow.height - 40), 40, 40);  // bottom-right
    Picture p = scriptReadPicture();
    EXPECT_TRUE(near(pixel(p, 0, 0), RED));
    EXPECT_TRUE(near(pixel(p, 1023, 767), WHITE));
    EXPECT_TRUE(near(pixel(p, 984, 728), RED));
    EXPECT_TRUE(near(pixel(p, 983, 767), BLACK));
}

// Three strips of 13 or 14 columns. Mask: black (cut out), white, white. Image: green, black, dark blue.
// Over grey: green alone, the grey kept, grey plus blue.
void loadCursorTextures() {
    std::string mask = tempPath("mousem.bmp"), image = tempPath("mouse.bmp");
    writeBmp(mask, 40, 40, paint(40, 40, [](int x, int) { return x < 13 ? BLACK : WHITE; }));
    writeBmp(image, 40, 40, paint(40, 40, [](int x, int) {
                 return x < 13 ? Colour{0, 200, 0} : x < 26 ? BLACK : Colour{0, 0, 100};
             }));
    cursorMaskTexture = glWindow.loadClampedTexture(mask.c_str());
    cursorTexture = glWindow.loadClampedTexture(image.c_str());
}

TEST(MouseCursor, MaskCutsOutAndImageAdds) {
    ASSERT_TRUE(openOverlay(GREY));
    loadCursorTextures();
    inputDevices.pointerX = 300;
    inputDevices.pointerY = 200;
    drawMouseCursor();
    EXPECT_EQ(cursorX, 300);
    EXPECT_EQ(cursorY, 200);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    Picture p = scriptReadPicture();
    for (int row : {200, 220, 239}) {
        EXPECT_TRUE(near(pixel(p, 305, row), Colour{0, 200, 0})) << row;
        EXPECT_TRUE(near(pixel(p, 318, row), GREY)) << row;
        EXPECT_TRUE(near(pixel(p, 332, row), Colour{100, 100, 200})) << row;
    }
    // The hot spot is the square's top-left corner.
    EXPECT_TRUE(near(pixel(p, 300, 200), Colour{0, 200, 0}));
    EXPECT_TRUE(near(pixel(p, 299, 200), GREY));
    EXPECT_TRUE(near(pixel(p, 305, 199), GREY));
    EXPECT_TRUE(near(pixel(p, 305, 240), GREY));
    EXPECT_TRUE(near(pixel(p, 340, 220), GREY));
}

TEST(MouseCursor, PositionIsTheOneReadWhenLastDrawn) {
    ASSERT_TRUE(openOverlay(GREY));
    loadCursorTextures();
    inputDevices.pointerX = 1014;  // the far corner of the pointer rectangle: most of the square is clipped
    inputDevices.pointerY = 763;
    drawMouseCursor();
    inputDevices.pointerX = 10;
    inputDevices.pointerY = 10;
    EXPECT_EQ(cursorX, 1014);
    EXPECT_EQ(cursorY, 763);
    Picture p = scriptReadPicture();
    EXPECT_TRUE(near(pixel(p, 1020, 765), Colour{0, 200, 0}));
    EXPECT_TRUE(near(pixel(p, 1013, 765), GREY));
    EXPECT_TRUE(near(pixel(p, 12, 12), GREY));
}

}  // namespace
