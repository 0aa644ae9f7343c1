// The Mesh object: loading with its warnings, and drawing rendered headless with the state it leaves.
#include "assets/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "allocation_hooks.h"
#include "gl_test_support.h"

namespace {

const Colour RED = {255, 0, 0}, GREEN = {0, 255, 0}, BLUE = {0, 0, 255}, WHITE = {255, 255, 255},
             BLACK = {0, 0, 0};

// 2 by 2 texels, sampled nearest: red top-left, green top-right, blue bottom-left, white bottom-right.
TextureId cornersTexture() {
    // The filter calls act on the bound texture, so they rely on loadClampedTexture leaving the
    // new texture bound. Nearest sampling makes each quarter of the texture one pure colour.
    std::string path = tempPath("corners.bmp");
    writeBmp(path, 2, 2, paint(2, 2, [](int x, int y) {
                 // Row y 0 is the top row, because paint and writeBmp take rows from the top.
                 return y == 0 ? (x == 0 ? RED : GREEN) : (x == 0 ? BLUE : WHITE);
             }));
    TextureId texture = loadClampedTexture(path.c_str());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

// Only the normal's z is given: +1 faces the viewer of the overlay and -1 faces away.
struct Vertex {
    float x, y;  // overlay pixels, y up
    float s, t;
    float nz;  // normal (0, 0, nz)
};

// Each vertex adds three position floats with z 0, three normal floats and two texture
// coordinates, so the arrays always agree in length.
MeshGroup groupOf(std::initializer_list<Vertex> vertices) {
    MeshGroup g;
    for (const Vertex& v : vertices) {
        g.positions.insert(g.positions.end(), {v.x, v.y, 0});
        g.normals.insert(g.normals.end(), {0, 0, v.nz});
        g.texCoords.insert(g.texCoords.end(), {v.s, v.t});
    }
    return g;
}

// Goes through loadFromFile, so the compiled list and the messages of a real load are exercised.
// Every call overwrites the same temporary file.
Mesh loaded(const MeshFile& file) {
    std::string path = tempPath("mesh.bin");
    EXPECT_TRUE(writeMeshFile(path.c_str(), file));
    Mesh mesh;
    EXPECT_TRUE(mesh.loadFromFile(path.c_str()));
    return mesh;
}

// Overlay pixel (x, y up) to the picture's row from the top.
Colour at(const Picture& p, int x, int y) {
    // Turns y-up overlay coordinates into rows from the top: with a height of 768, y 150 is row
    // 617.
    return pixel(p, x, p.height - 1 - y);
}

// With y up, (100,100), (300,100), (100,300) turn counter-clockwise, and (500,100), (500,300),
// (700,100) turn clockwise. The clockwise one must be culled.
TEST(MeshDraw, CounterClockwiseTrianglesShowAndClockwiseOnesAreCulled) {
    ASSERT_TRUE(openOverlay());
    TextureId texture = cornersTexture();
    MeshFile file;
    file.groups = {
        groupOf({{100, 100, .25f, .75f, 1}, {300, 100, .25f, .75f, 1}, {100, 300, .25f, .75f, 1}}),
        groupOf({{500, 100, .25f, .75f, 1}, {500, 300, .25f, .75f, 1}, {700, 100, .25f, .75f, 1}})};
    Mesh mesh = loaded(file);
    mesh.draw(texture);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    Picture p = scriptReadPicture();
    EXPECT_TRUE(near(at(p, 150, 150), RED));  // t = 0.75 is the top row of the picture
    // Black is the cleared background, so nothing was drawn there.
    EXPECT_TRUE(near(at(p, 550, 150), BLACK));
}

// Group 0 samples blue at (.25,.25) and green at (.75,.75), which shows per-vertex coordinates.
// Group 1 samples white everywhere, but its normals flip between vertices, which shows per-vertex
// normals under lighting.
TEST(MeshDraw, EachVertexTakesItsOwnTextureCoordinateAndNormal) {
    ASSERT_TRUE(openOverlay());
    TextureId texture = cornersTexture();
    MeshFile file;
    file.groups = {
        groupOf({{100, 400, .25f, .25f, 1}, {300, 400, .75f, .75f, 1}, {100, 600, .75f, .75f, 1}}),
        groupOf({{500, 400, .75f, .25f, 1}, {700, 400, .75f, .25f, -1}, {500, 600, .75f, .25f, -1}})};
    Mesh mesh = loaded(file);
    // A light straight from the viewer: normals towards it are lit, normals away are dark.
    const GLfloat direction[] = {0, 0, 1, 0}, white[] = {1, 1, 1, 1}, none[] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    // Stale attributes that a wrong order would hand to the first vertex.
    glTexCoord2f(.75f, .75f);
    glNormal3f(0, 0, -1);
    mesh.draw(texture);
    glDisable(GL_LIGHTING);
    Picture p = scriptReadPicture();
    // Sampled a few pixels inside each vertex, where interpolation still gives that vertex's
    // texel.
    EXPECT_TRUE(at(p, 104, 404)[2] > 150 && at(p, 104, 404)[0] < 30) << "blue texel at vertex 0";
    EXPECT_TRUE(at(p, 290, 404)[1] > 150 && at(p, 290, 404)[0] < 30) << "green texel at vertex 1";
    EXPECT_GT(at(p, 503, 403)[0], 150) << "lit at vertex 0";
    EXPECT_LT(at(p, 690, 404)[0], 40) << "dark at vertex 1";
}

// Draw must leave the colour white, culling off with mode GL_FRONT and the given texture bound,
// and must restore texturing, lighting, blending, depth test and depth mask as found. This must
// hold for a loaded mesh and for an empty one, under two opposite sets of toggles.
TEST(MeshDraw, LeavesColourWhiteCullingOffAndTheTextureBound) {
    ASSERT_TRUE(openOverlay());
    TextureId texture = cornersTexture();
    MeshFile file;
    file.groups = {groupOf({{100, 100, 0, 0, 1}, {300, 100, 0, 0, 1}, {100, 300, 0, 0, 1}})};
    Mesh full = loaded(file);
    Mesh empty;
    struct Toggles {
        bool texturing, lighting, blending, depthTest, depthMask;
    };
    for (const Mesh* mesh : {&full, &empty}) {
        for (Toggles t :
             {Toggles{true, false, true, false, false}, Toggles{false, true, false, true, true}}) {
            auto set = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };
            set(GL_TEXTURE_2D, t.texturing);
            set(GL_LIGHTING, t.lighting);
            set(GL_BLEND, t.blending);
            set(GL_DEPTH_TEST, t.depthTest);
            glDepthMask(t.depthMask);
            // Before each draw, culling, colour and binding are set to other values, so the checks
            // can only pass if draw itself set them.
            glDisable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glColor3f(1, 0, 0);
            glBindTexture(GL_TEXTURE_2D, 0);
            mesh->draw(texture);
            GLfloat colour[4];
            glGetFloatv(GL_CURRENT_COLOR, colour);
            EXPECT_EQ(colour[0], 1.0f);
            EXPECT_EQ(colour[1], 1.0f);
            EXPECT_EQ(colour[2], 1.0f);
            EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
            GLint value;
            glGetIntegerv(GL_CULL_FACE_MODE, &value);
            EXPECT_EQ(value, GL_FRONT);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
            EXPECT_EQ(TextureId(value), texture);
            EXPECT_EQ(bool(glIsEnabled(GL_TEXTURE_2D)), t.texturing);
            EXPECT_EQ(bool(glIsEnabled(GL_LIGHTING)), t.lighting);
            EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), t.blending);
            EXPECT_EQ(bool(glIsEnabled(GL_DEPTH_TEST)), t.depthTest);
            GLboolean mask;
            glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
            EXPECT_EQ(bool(mask), t.depthMask);
        }
    }
    glDisable(GL_LIGHTING);
}

// Empty groups come first and last. The middle group has 5 vertices: the first 3 make a white
// triangle, and the 2 left over must not make a triangle of their own.
TEST(MeshDraw, EmptyGroupsAndLeftoverVerticesDrawNothingExtra) {
    ASSERT_TRUE(openOverlay());
    TextureId texture = cornersTexture();
    MeshFile file;
    file.groups = {groupOf({}),
                   groupOf({{100, 100, .75f, .25f, 1},
                            {300, 100, .75f, .25f, 1},
                            {100, 300, .75f, .25f, 1},
                            {600, 100, .75f, .25f, 1},
                            {800, 100, .75f, .25f, 1}}),
                   groupOf({})};
    Mesh mesh = loaded(file);
    // Empty groups still count as groups.
    EXPECT_EQ(mesh.groupCount, 3);
    mesh.draw(texture);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    Picture p = scriptReadPicture();
    EXPECT_TRUE(near(at(p, 150, 150), WHITE));
    EXPECT_TRUE(near(at(p, 650, 105), BLACK));
}

// With NO_TEXTURE the triangle shows the current colour, green, so no image was applied.
TEST(MeshDraw, AnUnreadTextureDrawsTheGeometryWithoutAnImage) {
    ASSERT_TRUE(openOverlay());
    MeshFile file;
    file.groups = {
        groupOf({{100, 100, .25f, .75f, 1}, {300, 100, .25f, .75f, 1}, {100, 300, .25f, .75f, 1}})};
    Mesh mesh = loaded(file);
    glColor3f(0, 1, 0);
    mesh.draw(NO_TEXTURE);
    Picture p = scriptReadPicture();
    EXPECT_TRUE(near(at(p, 150, 150), GREEN));
}

// The list compiled at load against the same vertices sent one by one: a lit, textured fan whose
// triangles each turn another way, then a triangle, each group with leftover vertices after its
// last whole triangle, under a perspective that varies depth.
TEST(MeshDraw, TheCompiledListDrawsWhatImmediateModeDraws) {
    // Linear filtering makes the sampled colours vary smoothly, so both paths must agree on
    // interpolated texels too, not just on four pure colours.
    ASSERT_TRUE(openOverlay());
    TextureId texture = cornersTexture();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    MeshFile file;
    MeshGroup fan;
    // 40 fan triangles of 0.157 radians each around a centre at depth -300. The rim depths change
    // with i, so the triangles tilt differently, and normals and coordinates differ at every
    // vertex.
    for (int i = 0; i < 40; ++i) {
        const float a0 = 0.157f * float(i), a1 = 0.157f * float(i + 1);
        const float corners[3][3] = {{0, 0, -300},
                                     {200 * std::cos(a0), 150 * std::sin(a0), -260 - 2.0f * float(i)},
                                     {200 * std::cos(a1), 150 * std::sin(a1), -340 + 1.5f * float(i)}};
        for (int k = 0; k < 3; ++k) {
            fan.positions.insert(fan.positions.end(), {corners[k][0], corners[k][1], corners[k][2]});
            fan.normals.insert(fan.normals.end(),
                               {std::cos(a0 + float(k)), std::sin(a1), 0.5f + 0.01f * float(i)});
            fan.texCoords.insert(fan.texCoords.end(), {0.02f * float(i + k), 1.0f - 0.03f * float(i * k)});
        }
    }
    // Two leftover vertices after the fan's 120, which draw as no triangle.
    fan.positions.insert(fan.positions.end(), {5, 5, -300, 6, 6, -300});
    fan.normals.insert(fan.normals.end(), {0, 1, 0, 1, 0, 0});
    fan.texCoords.insert(fan.texCoords.end(), {0.3f, 0.7f, 0.9f, 0.1f});
    file.groups = {fan,
                   groupOf({{-50, -50, .25f, .75f, 1}, {50, -50, .75f, .75f, -1}, {0, 50, .5f, .25f, 1}})};
    // The last group ends with a leftover vertex too, whose attributes stay current after the draw.
    file.groups[1].positions = {-50, -50, -250, 50, -50, -250, 0, 50, -250, 9, 9, -250};
    file.groups[1].normals.insert(file.groups[1].normals.end(), {0.6f, 0.8f, 0});
    file.groups[1].texCoords.insert(file.groups[1].texCoords.end(), {0.125f, 0.375f});
    Mesh compiled = loaded(file);
    // A nonzero built marks the list compiled at load.
    ASSERT_NE(compiled.built, 0u) << "a mesh loaded with a context current is compiled";
    Mesh immediate = compiled;
    // A copy with built cleared has the same groups, and the test's comment takes it as the
    // one-by-one path.
    immediate.built = 0;

    const GLfloat direction[] = {0.3f, 0.5f, 1, 0}, white[] = {1, 1, 1, 1}, dim[] = {0.2f, 0.2f, 0.2f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, dim);
    glEnable(GL_LIGHT0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Near plane 1 and far plane 1000, so the depths from -250 to -340 fall inside and the depth
    // test has varying values to compare.
    glFrustum(-0.4, 0.4, -0.3, 0.3, 1, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(25, 0.2f, 1, 0.1f);
    struct Drawn {
        Picture picture;
        GLfloat normal[4], texCoord[4];
    };
    // Clears and sets the same state and current attributes before each draw, so the two drawings
    // differ only in how draw sends the vertices. The current normal and coordinate are read
    // afterwards to compare what the leftover vertex left.
    auto drawn = [&](const Mesh& mesh) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glTexCoord2f(0.5f, 0.5f);
        glNormal3f(0, 0, -1);
        mesh.draw(texture);
        Drawn d;
        glGetFloatv(GL_CURRENT_NORMAL, d.normal);
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, d.texCoord);
        d.picture = scriptReadPicture();
        return d;
    };
    const Drawn fromList = drawn(compiled);
    const Drawn sent = drawn(immediate);
    glDisable(GL_LIGHTING);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    size_t lit = 0;
    // Counts nonzero colour bytes in the immediate drawing, so the equality below cannot pass on
    // two empty pictures.
    for (size_t i = 0; i < sent.picture.rgb.size(); ++i) lit += sent.picture.rgb[i] != 0;
    EXPECT_GT(lit, 30000u) << "the fan covers part of the picture";
    // Exact equality, with no tolerance: both paths must produce the same pixels.
    EXPECT_TRUE(fromList.picture.rgb == sent.picture.rgb) << "the same pixels either way";
    for (int k = 0; k < 3; ++k) EXPECT_EQ(fromList.normal[k], sent.normal[k]) << "normal " << k;
    for (int k = 0; k < 2; ++k) EXPECT_EQ(fromList.texCoord[k], sent.texCoord[k]) << "coordinate " << k;
}

// Ignores encodeMeshFile's result; the mesh here always has consistent arrays.
std::vector<uint8_t> meshBytes(const MeshFile& file) {
    std::vector<uint8_t> bytes;
    encodeMeshFile(file, &bytes);
    return bytes;
}

TEST(MeshLoad, MissingAndDamagedFilesWarnOnceAndLeaveTheMeshEmpty) {
    ASSERT_TRUE(openOverlay());
    MeshFile good;
    good.groups = {groupOf({{1, 2, 0, 0, 1}, {3, 4, 0, 0, 1}, {5, 6, 0, 0, 1}})};
    std::vector<uint8_t> whole = meshBytes(good);
    std::vector<uint8_t> negative = whole;
    // Bytes 4 to 7 hold the group count, and FF FF FF FF makes it -1.
    negative[4] = 0xFF, negative[5] = 0xFF, negative[6] = 0xFF, negative[7] = 0xFF;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;  // empty with `missing`
        bool missing;
        const char* text;
    };
    const Case cases[] = {
        {"missing", {}, true, "Failed to open mesh file %s."},
        {"empty", {}, false, "Damaged mesh file %s."},
        {"cut short", std::vector<uint8_t>(whole.begin(), whole.end() - 4), false, "Damaged mesh file %s."},
        {"negative group count", negative, false, "Damaged mesh file %s."},
    };
    for (const Case& c : cases) {
        std::string path = tempPath("damaged.bin");
        // Removed first, so the missing case really finds no file and every other case writes a
        // fresh one.
        std::remove(path.c_str());
        if (!c.missing) {
            FILE* f = std::fopen(path.c_str(), "wb");
            if (!c.bytes.empty()) std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
            std::fclose(f);
        }
        // Loads a good mesh first, so each failing load must also throw away groups and a compiled
        // list that already exist.
        Mesh mesh = loaded(good);
        scriptClearMessages();
        EXPECT_FALSE(mesh.loadFromFile(path.c_str())) << c.name;
        EXPECT_EQ(mesh.groupCount, 0) << c.name;
        EXPECT_TRUE(mesh.groups.empty()) << c.name;
        EXPECT_EQ(mesh.built, 0u) << c.name << ": the earlier load's mesh is gone";
        ASSERT_EQ(scriptMessages().size(), 1u) << c.name;
        std::string expected = c.text;
        // Puts the real path in place of %s, matching the message the load reports.
        expected.replace(expected.find("%s"), 2, path);
        EXPECT_EQ(scriptMessages()[0].text, expected) << c.name;
        EXPECT_EQ(scriptMessages()[0].caption, "Araba Model Test") << c.name;
        EXPECT_TRUE(scriptMessages()[0].owned) << c.name;
        EXPECT_EQ(scriptMessages()[0].icon, MESSAGE_ICON_WARNING) << c.name;
    }
}

}  // namespace

TEST(MeshLoad, AFileTooBigForMemoryWarnsInsteadOfThrowing) {
    ASSERT_TRUE(openOverlay());
    MeshFile big;
    big.groups = {groupOf({{1, 2, 0, 0, 1}, {3, 4, 0, 0, 1}, {5, 6, 0, 0, 1}})};
    // Doubling 8 times turns the one group into 256 groups, 768 vertices in all: 20 + 48 * 256 +
    // 44 * 768 = 46100 bytes.
    for (int i = 0; i < 8; ++i) {
        const std::vector<MeshGroup> copy = big.groups;
        big.groups.insert(big.groups.end(), copy.begin(), copy.end());
    }
    const std::string path = tempPath("big.bin");
    ASSERT_TRUE(writeMeshFile(path.c_str(), big));  // 256 groups: 45 kB
    Mesh mesh;
    scriptClearMessages();
    bool result = true;
    allocationHooks.refuseAbove = 4096;  // enough for the message, not for the file
    EXPECT_NO_THROW(result = mesh.loadFromFile(path.c_str()));
    allocationHooks.refuseAbove = 0;
    // Running out of memory must come back as false with an empty mesh and exactly one warning
    // that names the file.
    EXPECT_FALSE(result);
    EXPECT_EQ(mesh.groupCount, 0);
    ASSERT_EQ(scriptMessages().size(), 1u);
    EXPECT_EQ(scriptMessages()[0].text, "Out of memory for mesh file " + path + ".");
}
