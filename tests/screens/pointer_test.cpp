// The pointer: read from the input object into the controls, drawn as the masked cursor, kept for the
// buttons.
#include "screens/pointer.h"

#include <gtest/gtest.h>

#include "assets/gl_test_support.h"
#include "assets/manifest.h"
#include "input/controls.h"
#include "input/input_devices.h"

namespace {

const Colour BLACK = {0, 0, 0}, WHITE = {255, 255, 255}, GREY = {100, 100, 100};

// Three strips of 13 or 14 columns. Mask: black (cut out), white, white. Image: green, black, dark blue.
// Over grey: green alone, the grey kept, grey plus blue.
void loadCursorTextures() {
    std::string mask = tempPath("mousem.bmp"), image = tempPath("mouse.bmp");
    writeBmp(mask, 40, 40, paint(40, 40, [](int x, int) { return x < 13 ? BLACK : WHITE; }));
    writeBmp(image, 40, 40, paint(40, 40, [](int x, int) {
                 return x < 13 ? Colour{0, 200, 0} : x < 26 ? BLACK : Colour{0, 0, 100};
             }));
    assetTextures[PICTURE_CURSOR_MASK] = loadClampedTexture(mask.c_str());
    assetTextures[PICTURE_CURSOR] = loadClampedTexture(image.c_str());
}

TEST(MouseCursor, MaskCutsOutAndImageAdds) {
    ASSERT_TRUE(openOverlay(GREY));
    loadCursorTextures();
    inputDevices.pointerX = 300;
    inputDevices.pointerY = 200;
    drawPointer(FrameRecord{0.0f, 0, false, 0.0f, 1024, 768, readControls(inputDevices), {}});
    EXPECT_EQ(screenPointer.x, 300);
    EXPECT_EQ(screenPointer.y, 200);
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
    drawPointer(FrameRecord{0.0f, 0, false, 0.0f, 1024, 768, readControls(inputDevices), {}});
    inputDevices.pointerX = 10;
    inputDevices.pointerY = 10;
    EXPECT_EQ(screenPointer.x, 1014);
    EXPECT_EQ(screenPointer.y, 763);
    Picture p = scriptReadPicture();
    EXPECT_TRUE(near(pixel(p, 1020, 765), Colour{0, 200, 0}));
    EXPECT_TRUE(near(pixel(p, 1013, 765), GREY));
    EXPECT_TRUE(near(pixel(p, 12, 12), GREY));
}

}  // namespace
