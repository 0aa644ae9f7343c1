// Test art made in memory: textures, flat meshes and a working folder of its own per test.
#include "support/test_art.h"

#include <GL/gl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "assets/bitmap_font.h"
#include "assets/manifest.h"

// mkdtemp fills the six X's of the local pattern in place and makes the folder, and root copies
// the result. The old working folder is saved before the switch so that the destructor can return
// to it.
TempFolder::TempFolder() {
    char pattern[] = "/tmp/zarvola-test-XXXXXX";
    root = mkdtemp(pattern);
    previous = std::filesystem::current_path().string();
    std::filesystem::create_directory(root + "/doku");
    std::filesystem::current_path(root);
}

// Leaves the folder before removing it. It gives doku/ back its owner permissions so remove_all
// can enter it even if a test locked it. All errors are ignored.
TempFolder::~TempFolder() {
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::permissions(root + "/doku", std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(root, ignored);
}

// Builds a 4x4 RGB image of 48 bytes, one pixel per 3-byte step. The nearest filter for
// minification needs no mipmap levels, so level 0 alone makes the texture usable. Needs a current
// GL context and leaves the unpack alignment at 1.
uint32_t solidTexture(Rgb colour) {
    std::vector<uint8_t> pixels(4 * 4 * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = colour.r;
        pixels[i + 1] = colour.g;
        pixels[i + 2] = colour.b;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return name;
}

// Texture coordinates run from 0 to 1 across the quad: with x0 = 2 and x1 = 6, the corner at x = 6
// gets (6 - 2) / 4 = 1. So x0 must differ from x1, and y0 from y1.
Mesh quadMesh(float x0, float y0, float x1, float y1, float z) {
    Mesh mesh;
    MeshGroup group;
    // Two triangles, counter-clockwise seen from +z.
    const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
    for (const auto& c : corners) {
        group.positions.insert(group.positions.end(), {c[0], c[1], z});
        group.normals.insert(group.normals.end(), {0.0f, 0.0f, 1.0f});
        group.texCoords.insert(group.texCoords.end(), {(c[0] - x0) / (x1 - x0), (c[1] - y0) / (y1 - y0)});
    }
    mesh.groups.push_back(group);
    // groupCount is kept equal to the one group just pushed.
    mesh.groupCount = 1;
    return mesh;
}

void useSolidFont() {
    bitmapFont.fontTexture = solidTexture(WHITE);
}

// Overwrites the global texture slots, so tests can compare drawn pixels with the colour
// constants.
void useTestScreenTextures() {
    useSolidFont();
    assetTextures[PICTURE_BUTTON] = solidTexture(BUTTON_COLOUR);
    assetTextures[PICTURE_BUTTON_HOT] = solidTexture(BUTTON_HOT_COLOUR);
    assetTextures[PICTURE_PANEL] = solidTexture(PANEL_COLOUR);
    // The mask multiplies by white and the image adds black: the cursor leaves the picture as it is.
    assetTextures[PICTURE_CURSOR_MASK] = solidTexture(WHITE);
    assetTextures[PICTURE_CURSOR] = solidTexture({0, 0, 0});
}

Rgb pixelAt(const Picture& picture, int x, int yFromTop) {
    // Any place off the picture answers OUTSIDE_PICTURE, so no byte beyond the picture is read.
    if (x < 0 || yFromTop < 0 || x >= picture.width || yFromTop >= picture.height) return OUTSIDE_PICTURE;
    const uint8_t* p = picture.at(x, yFromTop);
    return {p[0], p[1], p[2]};
}
