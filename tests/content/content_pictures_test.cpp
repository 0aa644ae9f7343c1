// The generated pictures and the font, decoded by the game's BMP decoder and loaded by its loaders.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "assets/manifest.h"
#include "content_files.h"
#include "content_scene.h"

namespace {

// One pixel of a decoded picture, by its row from the top (the record is bottom row first).
const uint8_t* pixel(const ImageRecord& image, int x, int yFromTop) {
    return &image.pixels[(size_t(image.height - 1 - yFromTop) * image.width + x) * 3];
}

double meanLight(const ImageRecord& image, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = pixel(image, x, y);
            sum += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        }
    return sum / ((x1 - x0) * (y1 - y0));
}

bool powerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

TEST(ContentPictures, EveryPictureDecodesWithPowerOfTwoSides) {
    for (const std::string& path : MANIFEST_PICTURES) {
        SCOPED_TRACE(path);
        ImageRecord image;
        ASSERT_TRUE(readAssetPicture(path, &image));
        // The clamped pictures are uploaded at their own size, which OpenGL 1.x wants in powers of two.
        EXPECT_TRUE(powerOfTwo(image.width) && powerOfTwo(image.height))
            << image.width << "x" << image.height;
    }
}

TEST(ContentPictures, GameLoadsTheWholeFolderWithoutAMessage) {
    std::string failure;
    ASSERT_TRUE(openContentScene(&failure)) << failure;
    for (const PictureFile& file : PICTURE_FILES) {
        if (file.group != LOAD_WITH_FONT) {
            EXPECT_NE(assetTextures[file.id], NO_TEXTURE) << file.path;
        }
    }
    for (const MeshAssetFile& file : MESH_FILES) EXPECT_GT(assetMeshes[file.id].groupCount, 0) << file.path;
    EXPECT_TRUE(scriptMessages().empty());
}

TEST(ContentPictures, LiveriesAreDistinctAtAGlance) {
    const char* paths[] = {"araba/taksi/taksi.bmp",  "araba/taksi/taksi1.bmp", "araba/taksi/taksi2.bmp",
                           "araba/taksi/taksi3.bmp", "araba/taksi/taksi4.bmp", "araba/taksi/taksi5.bmp",
                           "araba/taksi/taksi6.bmp"};
    // The colour of the doors and of the bonnet, which most of a car shows.
    std::vector<std::array<double, 3>> colours;
    for (const char* path : paths) {
        ImageRecord image;
        ASSERT_TRUE(readAssetPicture(path, &image)) << path;
        std::array<double, 3> sum = {0, 0, 0};
        int n = 0;
        for (int y = 8; y < 44; ++y)
            for (int x = 150; x < 350; ++x, ++n)
                for (int k = 0; k < 3; ++k) sum[size_t(k)] += pixel(image, x, y)[k];
        for (double& v : sum) v /= n;
        colours.push_back(sum);
    }
    const std::array<double, 3>& player = colours[0];
    EXPECT_GT(player[0], 200);
    EXPECT_GT(player[1], 150);
    EXPECT_LT(player[2], 80) << "the player's taxi is yellow";
    for (size_t a = 0; a < colours.size(); ++a)
        for (size_t b = a + 1; b < colours.size(); ++b) {
            double d = std::hypot(colours[a][0] - colours[b][0], colours[a][1] - colours[b][1],
                                  colours[a][2] - colours[b][2]);
            EXPECT_GT(d, 90) << paths[a] << " and " << paths[b];
        }
}

TEST(ContentPictures, ButtonsAreDarkEnoughForWhiteLabelsAndThePanelShadesMildly) {
    for (const char* path : {"gui/dugmec.bmp", "gui/dugmeb.bmp"}) {
        ImageRecord image;
        ASSERT_TRUE(readAssetPicture(path, &image));
        // Where the label is printed: the middle of the button.
        EXPECT_LT(
            meanLight(image, image.width / 8, image.height / 4, image.width * 7 / 8, image.height * 3 / 4),
            90)
            << path;
    }
    ImageRecord rest, hot;
    ASSERT_TRUE(readAssetPicture("gui/dugmec.bmp", &rest));
    ASSERT_TRUE(readAssetPicture("gui/dugmeb.bmp", &hot));
    EXPECT_NE(rest.pixels, hot.pixels) << "the button under the pointer looks different";
    ImageRecord panel;
    ASSERT_TRUE(readAssetPicture("gui/arka.bmp", &panel));
    double light = meanLight(panel, 8, 8, panel.width - 8, panel.height - 8);
    EXPECT_GT(light, 60) << "the scene stays visible through the panel";
    EXPECT_LT(light, 160) << "the panel darkens the scene under white text";
}

TEST(ContentPictures, PointerIsAnArrowWithItsTipInTheTopLeftCorner) {
    ImageRecord image, mask;
    ASSERT_TRUE(readAssetPicture("gui/mouse.bmp", &image));
    ASSERT_TRUE(readAssetPicture("gui/mousem.bmp", &mask));
    ASSERT_EQ(image.width, mask.width);
    ASSERT_EQ(image.height, mask.height);
    int inside = 0, colouredInside = 0;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const uint8_t* m = pixel(mask, x, y);
            const uint8_t* p = pixel(image, x, y);
            if (m[0] == 255 && m[1] == 255 && m[2] == 255) {
                // Outside the arrow the mask keeps the screen and the image adds nothing.
                ASSERT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
            } else if (m[0] + m[1] + m[2] == 0) {
                ++inside;
                colouredInside += p[0] + p[1] + p[2] > 150;
            }
        }
    EXPECT_GT(inside, mask.width * mask.height / 10);
    EXPECT_GT(colouredInside, inside / 2);
    // The hot spot: the arrow's tip at the corner, its body reaching down and right from there.
    const int s = mask.width;
    EXPECT_LT(pixel(mask, 3, 4)[0], 128) << "the tip is inside";
    EXPECT_EQ(pixel(mask, s - 2, 1)[0], 255) << "the top-right corner is outside";
    EXPECT_EQ(pixel(mask, 1, s - 2)[0], 255) << "the bottom-left corner is outside";
}

TEST(ContentPictures, FontHoldsCodePage1254GlyphsLightOnBlackInTheLeftOfTheirCells) {
    ImageRecord font;
    ASSERT_TRUE(readAssetPicture("font.bmp", &font));
    ASSERT_EQ(font.width, font.height);
    const int cell = font.width / 16;
    // Light pixels of a cell, and the rightmost column they reach.
    auto scan = [&](int code, int* rightmost) {
        int lit = 0;
        *rightmost = -1;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const uint8_t* p = pixel(font, (code % 16) * cell + x, (code / 16) * cell + y);
                if (p[0] > 40) {
                    ++lit;
                    *rightmost = std::max(*rightmost, x);
                }
            }
        return lit;
    };
    auto cellBytes = [&](int code) {
        std::vector<uint8_t> bytes;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const uint8_t* p = pixel(font, (code % 16) * cell + x, (code / 16) * cell + y);
                bytes.insert(bytes.end(), p, p + 3);
            }
        return bytes;
    };
    int rightmost;
    for (int code = 0; code < 32; ++code) EXPECT_EQ(scan(code, &rightmost), 0) << "control code " << code;
    EXPECT_EQ(scan(' ', &rightmost), 0);
    // Every printable ASCII character and every Turkish letter has a glyph that fits the advance of
    // 10 of the cell's 16 units.
    std::vector<int> codes;
    for (int c = 33; c < 127; ++c) codes.push_back(c);
    for (int c : {0xC7, 0xD0, 0xD6, 0xDC, 0xDD, 0xDE, 0xE7, 0xF0, 0xF6, 0xFC, 0xFD, 0xFE}) codes.push_back(c);
    for (int code : codes) {
        SCOPED_TRACE(code);
        EXPECT_GT(scan(code, &rightmost), 1);
        EXPECT_LT(rightmost, cell * 10 / 16);
    }
    // The Turkish letters are their own glyphs, not the Latin-1 letters at those codes.
    const std::pair<int, int> differ[] = {{0xDD, 'I'}, {0xFD, 'i'}, {0xDE, 'S'},  {0xFE, 's'},
                                          {0xD0, 'G'}, {0xF0, 'g'}, {0xDD, 0xCD}, {0xD0, 0xD1}};
    for (auto [a, b] : differ) EXPECT_NE(cellBytes(a), cellBytes(b)) << a << " and " << b;
    // Glyphs are light on black: the corners of a letter's cell stay black.
    const uint8_t* corner = pixel(font, 'A' % 16 * cell + cell - 1, 'A' / 16 * cell);
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
}

}  // namespace
