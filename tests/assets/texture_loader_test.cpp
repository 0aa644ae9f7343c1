// The two texture loaders: what they upload, how they sample, and what a failure leaves.
#include "assets/texture_loader.h"

#include <gtest/gtest.h>

#include "assets/bmp_decoder.h"
#include "gl_test_support.h"

namespace {

// Level 0 of a texture as GL reports it back, to compare with what the decoder produced.
struct Uploaded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // level 0, bottom row first
};

Uploaded level0(TextureId texture) {
    Uploaded u;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &u.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &u.height);
    u.rgb.resize(size_t(u.width) * u.height * 3);
    // With the default pack alignment of 4, a 5-pixel row of 15 bytes would come back padded to 16
    // and overrun a buffer sized width * height * 3.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, u.rgb.data());
    return u;
}

// Reads from whatever texture is bound to GL_TEXTURE_2D, so these checks rely on the loader
// leaving its texture bound.
GLint parameter(GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// Every pixel different, so that a row shifted by padding shows.
std::vector<uint8_t> distinct(int width, int height) {
    // For example (1, 2) gives {47, 103, 99}; for the sizes used here (x up to 4, y up to 3) no
    // channel passes 255, so no two pixels match.
    return paint(width, height, [](int x, int y) {
        return Colour{uint8_t(40 * x + 7), uint8_t(50 * y + 3), 99};
    });
}

// EXPECT rather than ASSERT because gtest's ASSERT cannot return from a function with a value; on
// failure the image comes back empty and the comparison fails too.
ImageRecord decoded(const std::string& path) {
    ImageRecord image;
    EXPECT_TRUE(loadBmpImage(path.c_str(), &image));
    return image;
}

TEST(TextureLoader, ClampedUploadsTheImageAtItsOwnSize) {
    ASSERT_TRUE(openOverlay());
    std::string path = tempPath("five.bmp");
    ASSERT_TRUE(writeBmp(path, 5, 3, distinct(5, 3)));
    // Clearing first means the empty-messages check covers only this load.
    scriptClearMessages();
    TextureId texture = loadClampedTexture(path.c_str());
    ASSERT_NE(texture, NO_TEXTURE);
    EXPECT_TRUE(scriptMessages().empty());
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(TextureId(bound), texture);  // left bound
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), 0x812F);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), 0x812F);
    Uploaded u = level0(texture);
    EXPECT_EQ(u.width, 5);
    EXPECT_EQ(u.height, 3);
    // Level 0 must match the decoder's own pixels byte for byte, in the same row order.
    EXPECT_EQ(u.rgb, decoded(path).pixels);  // 15-byte rows arrive unshifted
}

TEST(TextureLoader, MipmappedBuildsTheChainAndRepeats) {
    ASSERT_TRUE(openOverlay());
    std::string path = tempPath("two.bmp");
    ASSERT_TRUE(writeBmp(path, 2, 4, distinct(2, 4)));
    TextureId texture = loadMipmappedTexture(path.c_str());
    ASSERT_NE(texture, NO_TEXTURE);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    Uploaded u = level0(texture);
    EXPECT_EQ(u.width, 2);
    EXPECT_EQ(u.height, 4);
    EXPECT_EQ(u.rgb, decoded(path).pixels);  // 6-byte rows arrive unshifted
    GLint width = 0, height = 0;
    // A 2 by 4 image halves to 1 by 2 at level 1 and to 1 by 1 at level 2, so this checks that the
    // whole chain was built.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    GLint alignment = 0;
    // The loader leaves unpack alignment at 1, which is what lets the 6-byte rows above upload
    // unshifted.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
}

TEST(TextureLoader, MipmappedRescalesOddSizesToPowersOfTwo) {
    ASSERT_TRUE(openOverlay());
    std::string path = tempPath("odd.bmp");
    ASSERT_TRUE(writeBmp(path, 5, 3, paint(5, 3, [](int, int) { return Colour{30, 60, 90}; })));
    TextureId texture = loadMipmappedTexture(path.c_str());
    ASSERT_NE(texture, NO_TEXTURE);
    Uploaded u = level0(texture);
    // x & (x - 1) is zero only for powers of two and for zero: 5 & 4 = 4 fails, 4 & 3 = 0 passes;
    // the non-empty check below excludes a zero size.
    EXPECT_EQ(u.width & (u.width - 1), 0) << u.width;
    EXPECT_EQ(u.height & (u.height - 1), 0) << u.height;
    ASSERT_FALSE(u.rgb.empty());
    // A single colour stays the same under any rescaling filter, so the first texel must keep it
    // to within 1.
    EXPECT_TRUE(near(Colour{u.rgb[0], u.rgb[1], u.rgb[2]}, Colour{30, 60, 90}, 1));
}

TEST(TextureLoader, AFailureReturnsNoTextureWithoutMakingOne) {
    ASSERT_TRUE(openOverlay());
    std::string damaged = tempPath("damaged.bmp");
    FILE* f = std::fopen(damaged.c_str(), "wb");
    // The file starts with the two signature bytes, so the loader gets past the first check and
    // fails only on the bytes after it.
    std::fputs("BM this is no bitmap", f);
    std::fclose(f);
    // A path that does not exist and a damaged file, each tried with both loaders.
    for (const std::string& path : {std::string("doku/none.bmp"), damaged}) {
        for (bool clamped : {false, true}) {
            GLuint before = 0, after = 0;
            // The names taken just before and just after the load must be consecutive, which shows
            // the loader kept no texture name for itself.
            glGenTextures(1, &before);
            scriptClearMessages();
            TextureId texture =
                clamped ? loadClampedTexture(path.c_str()) : loadMipmappedTexture(path.c_str());
            glGenTextures(1, &after);
            EXPECT_EQ(texture, NO_TEXTURE) << path;
            EXPECT_EQ(after, before + 1) << path << ": a texture name was used up";
            // Each failure reports exactly one message.
            EXPECT_EQ(scriptMessages().size(), 1u) << path;
        }
    }
}

}  // namespace
