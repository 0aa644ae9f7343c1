// Screen quads, rendered headless and read back.
#include "assets/screen_sprites.h"

#include <gtest/gtest.h>

#include "assets/manifest.h"
#include "gl_test_support.h"

namespace {

// Reference colours for the pixel checks; BLACK is what the checks expect wherever no quad was
// drawn, which is how they find each rectangle's edges.
const Colour RED = {255, 0, 0}, GREEN = {0, 255, 0}, BLUE = {0, 0, 255}, WHITE = {255, 255, 255},
             BLACK = {0, 0, 0}, GREY = {100, 100, 100};

// 40 by 40, one colour per quadrant: red top-left, green top-right, blue bottom-left, white bottom-right.
TextureId quadrantTexture() {
    std::string path = tempPath("quadrants.bmp");
    // The painted grid has its first row at the top, so y < 20 is the top half; for example (30,
    // 5) is green and (5, 30) is blue.
    writeBmp(path, 40, 40, paint(40, 40, [](int x, int y) {
                 return y < 20 ? (x < 20 ? RED : GREEN) : (x < 20 ? BLUE : WHITE);
             }));
    return loadClampedTexture(path.c_str());
}

TEST(ScreenQuad, ShowsThePictureUprightOverItsRectangle) {
    ASSERT_TRUE(openOverlay());
    TextureId texture = quadrantTexture();
    ASSERT_NE(texture, NO_TEXTURE);
    // Unbinding first means the binding check below can pass only if drawScreenQuad binds the
    // texture itself and leaves it bound.
    glBindTexture(GL_TEXTURE_2D, 0);
    // The window height comes first, then x, y, width and height measured from the top-left
    // corner, so the quadrant borders fall at column 200 and row 110.
    drawScreenQuad(texture, glWindow.height, 100, 50, 200, 120);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(TextureId(bound), texture);
    Picture p = scriptReadPicture();
    // Each sample is 50 columns and 30 rows inside one quadrant, clear of the borders where
    // filtering blends neighbouring colours.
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
    // The checks at (1023, 767) show a 1024 by 768 window, so 984 = 1024 - 40 and height - 40 put
    // this quad flush with the bottom-right corner.
    drawScreenQuad(texture, glWindow.height, 984, float(glWindow.height - 40), 40, 40);  // bottom-right
    Picture p = scriptReadPicture();
    EXPECT_TRUE(near(pixel(p, 0, 0), RED));
    EXPECT_TRUE(near(pixel(p, 1023, 767), WHITE));
    // (984, 728) is the top-left pixel of the second quad, so it must be red.
    EXPECT_TRUE(near(pixel(p, 984, 728), RED));
    // Column 983 is just left of the second quad on its bottom row, outside both quads.
    EXPECT_TRUE(near(pixel(p, 983, 767), BLACK));
}

}  // namespace
