// loadAssets: every slot from its file, in the manifest's order, in complete, empty and damaged folders.
#include "assets/manifest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gl_test_support.h"

namespace {

// One slot of the manifest: a texture (with its loader) or a mesh, and its file.
struct Slot {
    // Exactly one of texture and mesh is non-null; the helpers below build each kind. clamped only
    // matters for textures.
    const char* path;
    TextureId* texture;
    bool clamped;
    Mesh* mesh;
};

// Texture slot; clamped marks the slots whose wrap mode and filter are checked as clamped in the
// complete-folder test.
Slot image(const char* path, TextureId* slot, bool clamped = false) {
    return {path, slot, clamped, nullptr};
}
Slot model(const char* path, Mesh* slot) {
    return {path, nullptr, false, slot};
}

// Every slot in the order loadAssets reads them.
std::vector<Slot> manifest() {
    // The position in this list is the slot index i. It drives colourOf(i) and the mesh's first x,
    // and the missing-folder test expects the error messages in exactly this order.
    return {
        image("doku/harita/yol/yol.bmp", &assetTextures[PICTURE_ROAD]),
        image("doku/harita/yol/cim.bmp", &assetTextures[PICTURE_GRASS]),
        image("doku/harita/harita.bmp", &assetTextures[PICTURE_DIAL]),
        image("doku/harita/yol/logo.bmp", &assetTextures[PICTURE_LOGO]),
        image("doku/gui/dugmeb.bmp", &assetTextures[PICTURE_BUTTON_HOT]),
        image("doku/gui/dugmec.bmp", &assetTextures[PICTURE_BUTTON]),
        image("doku/gui/mouse.bmp", &assetTextures[PICTURE_CURSOR], true),
        image("doku/gui/mousem.bmp", &assetTextures[PICTURE_CURSOR_MASK], true),
        image("doku/gui/arka.bmp", &assetTextures[PICTURE_PANEL], true),
        model("doku/harita/yol/yol.bin", &assetMeshes[MESH_ROAD]),
        model("doku/harita/yol/cim.bin", &assetMeshes[MESH_GRASS]),
        model("doku/harita/yol/logo.bin", &assetMeshes[MESH_LOGO]),
        model("doku/harita/yol/cit.bin", &assetMeshes[MESH_FENCE]),
        model("doku/harita/yol/mayin.bin", &assetMeshes[MESH_MINE]),
        image("doku/araba/taksi/taksi.bmp", &assetTextures[PICTURE_TAXI + 0]),
        image("doku/araba/taksi/taksi1.bmp", &assetTextures[PICTURE_TAXI + 1]),
        image("doku/araba/taksi/taksi2.bmp", &assetTextures[PICTURE_TAXI + 2]),
        image("doku/araba/taksi/taksi3.bmp", &assetTextures[PICTURE_TAXI + 3]),
        image("doku/araba/taksi/taksi4.bmp", &assetTextures[PICTURE_TAXI + 4]),
        image("doku/araba/taksi/taksi5.bmp", &assetTextures[PICTURE_TAXI + 5]),
        image("doku/araba/taksi/taksi6.bmp", &assetTextures[PICTURE_TAXI + 6]),
        image("doku/araba/taksi/stop.bmp", &assetTextures[PICTURE_LIGHTS]),
        image("doku/efek/spec.bmp", &assetTextures[PICTURE_SHINE]),
        image("doku/araba/extra/yon.bmp", &assetTextures[PICTURE_ARROW]),
        image("doku/araba/extra/topla.bmp", &assetTextures[PICTURE_MARKER]),
        model("doku/araba/taksi/taksi_body.bin", &assetMeshes[MESH_TAXI_BODY]),
        model("doku/araba/taksi/sagteker.bin", &assetMeshes[MESH_RIGHT_WHEEL]),
        model("doku/araba/taksi/solteker.bin", &assetMeshes[MESH_LEFT_WHEEL]),
        model("doku/araba/taksi/parca/yazi.bin", &assetMeshes[MESH_LETTERING]),
        model("doku/araba/taksi/parca/stopsag.bin", &assetMeshes[MESH_RIGHT_STOP_LIGHT]),
        model("doku/araba/taksi/parca/stopsol.bin", &assetMeshes[MESH_LEFT_STOP_LIGHT]),
        model("doku/araba/taksi/parca/bstopsag.bin", &assetMeshes[MESH_RIGHT_BRAKE_LIGHT]),
        model("doku/araba/taksi/parca/bstopsol.bin", &assetMeshes[MESH_LEFT_BRAKE_LIGHT]),
        model("doku/araba/taksi/parca/tampon.bin", &assetMeshes[MESH_BUMPER]),
        model("doku/araba/taksi/parca/cam.bin", &assetMeshes[MESH_GLASS]),
        model("doku/araba/taksi/parca/ystopsag.bin", &assetMeshes[MESH_RIGHT_HANDBRAKE_LIGHT]),
        model("doku/araba/taksi/parca/ystopsol.bin", &assetMeshes[MESH_LEFT_HANDBRAKE_LIGHT]),
        model("doku/araba/extra/yon.bin", &assetMeshes[MESH_ARROW]),
        model("doku/araba/extra/topla.bin", &assetMeshes[MESH_MARKER]),
        model("doku/araba/extra/ibre.bin", &assetMeshes[MESH_NEEDLE]),
        model("doku/araba/extra/iyuv.bin", &assetMeshes[MESH_DIAL]),
    };
}

// Moves into a new empty folder: the game reads doku/ relative to where it runs.
void enterEmptyFolder(const char* name) {
    // remove_all first, so files left from an earlier run of the same test cannot fill slots that
    // should fail.
    std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // An ASSERT inside a void helper only returns from the helper, so a failed chdir still lets
    // the test run on in the old folder, and the failure is reported.
    ASSERT_EQ(chdir(folder.c_str()), 0);
}

Colour colourOf(size_t slot) {
    // Gives each slot its own colour. Slot 3 gives (18, 237, 200) and slot 4 gives (24, 231, 20).
    // The 41 slots reach at most index 40, so 40 * 6 = 240 and 255 - 240 = 15 stay in byte range.
    return {uint8_t(slot * 6), uint8_t(255 - slot * 6), uint8_t(slot % 2 ? 200 : 20)};
}

// A complete asset folder whose every file tells its slot: a one-colour image, a mesh whose first x is the
// index.
void writeCompleteFolder() {
    // All paths are relative, so the files land under the folder chosen by enterEmptyFolder.
    std::vector<Slot> slots = manifest();
    for (size_t i = 0; i < slots.size(); ++i) {
        std::filesystem::create_directories(std::filesystem::path(slots[i].path).parent_path());
        if (slots[i].texture) {
            Colour c = colourOf(i);
            // A 4 by 4 image filled with the slot's colour; any texel read back identifies the
            // file that filled the slot.
            ASSERT_TRUE(writeBmp(slots[i].path, 4, 4, paint(4, 4, [&](int, int) { return c; })));
        } else {
            MeshFile file;
            MeshGroup g;
            // One triangle whose first x is the slot index, so a mesh loaded into the wrong slot
            // shows up as a wrong number.
            g.positions = {float(i), 0, 0, 1, 0, 0, 0, 1, 0};
            g.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
            g.texCoords = {0, 0, 1, 0, 0, 1};
            file.groups = {g};
            ASSERT_TRUE(writeMeshFile(slots[i].path, file));
        }
    }
}

// Nothing exists, so every slot must report its own failure once, and in manifest order.
TEST(LoadAssets, WithoutTheAssetFolderEveryFileIsReportedInOrder) {
    enterEmptyFolder("no_assets");
    ASSERT_TRUE(openOverlay());
    scriptClearMessages();
    loadAssets();
    std::vector<std::string> expected, shown;
    for (const Slot& s : manifest()) {
        // The two kinds report differently: image failures carry the caption "Error" and end in
        // ".\n", while mesh failures use the window title as caption.
        expected.push_back(s.texture
                               ? "Error: Failed to open DIB file " + std::string(s.path) + ".\n"
                               : "Araba Model Test: Failed to open mesh file " + std::string(s.path) + ".");
    }
    // Each message is flattened to "caption: text", so one vector comparison checks count, order
    // and wording together.
    for (const RecordedMessage& m : scriptMessages()) shown.push_back(m.caption + ": " + m.text);
    EXPECT_EQ(shown, expected);
    // A failed slot must be left empty: NO_TEXTURE for images, no groups for meshes.
    for (const Slot& s : manifest()) {
        if (s.texture) {
            EXPECT_EQ(*s.texture, NO_TEXTURE) << s.path;
        } else {
            EXPECT_EQ(s.mesh->groupCount, 0) << s.path;
            EXPECT_TRUE(s.mesh->groups.empty()) << s.path;
        }
    }
}

TEST(LoadAssets, ACompleteFolderFillsEverySlotFromItsOwnFile) {
    enterEmptyFolder("complete_assets");
    writeCompleteFolder();
    ASSERT_TRUE(openOverlay());
    scriptClearMessages();
    loadAssets();
    // A complete folder must load silently.
    EXPECT_TRUE(scriptMessages().empty());
    std::vector<Slot> slots = manifest();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        if (s.mesh) {
            // ASSERT ends the test before groups[0] is indexed on an empty mesh.
            ASSERT_EQ(s.mesh->groupCount, 1) << s.path;
            EXPECT_EQ(s.mesh->groups[0].positions[0], float(i)) << s.path;
            continue;
        }
        ASSERT_NE(*s.texture, NO_TEXTURE) << s.path;
        ASSERT_TRUE(glIsTexture(*s.texture)) << s.path;
        glBindTexture(GL_TEXTURE_2D, *s.texture);
        uint8_t rgb[4 * 4 * 3];
        // Sets tightly packed rows so the 4 by 4 RGB read fills exactly the 48-byte buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        // Tolerance 0: a 4 by 4 single-colour image has no filtering to blur it, so the first
        // texel must be the slot's exact colour.
        EXPECT_TRUE(near(Colour{rgb[0], rgb[1], rgb[2]}, colourOf(i), 0)) << s.path;
        GLint wrap = 0, minFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        // Clamped slots must not repeat and must use plain linear filtering; the other slots
        // repeat and use mipmapped filtering.
        EXPECT_EQ(wrap, s.clamped ? 0x812F : GL_REPEAT) << s.path;
        EXPECT_EQ(minFilter, s.clamped ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR) << s.path;
    }
}

TEST(LoadAssets, ADamagedFileEmptiesOnlyItsSlot) {
    enterEmptyFolder("damaged_assets");
    writeCompleteFolder();
    // 30 bytes is far short of a one-triangle mesh, and 20 bytes cuts the image inside the 54-byte
    // header that writeBmp writes.
    std::filesystem::resize_file("doku/araba/taksi/parca/tampon.bin", 30);
    std::filesystem::resize_file("doku/gui/dugmeb.bmp", 20);
    ASSERT_TRUE(openOverlay());
    scriptClearMessages();
    loadAssets();
    // The button image (slot 4) comes before the bumper mesh (slot 33) in the manifest, which
    // fixes the order of the two messages.
    ASSERT_EQ(scriptMessages().size(), 2u);
    EXPECT_EQ(scriptMessages()[0].text, "Image file conversion error.\ndoku/gui/dugmeb.bmp");
    EXPECT_EQ(scriptMessages()[1].text, "Damaged mesh file doku/araba/taksi/parca/tampon.bin.");
    EXPECT_EQ(assetTextures[PICTURE_BUTTON_HOT], NO_TEXTURE);
    // The slots right after each damaged file still load, so loading goes on past a failure and
    // only the damaged slot is emptied.
    EXPECT_NE(assetTextures[PICTURE_BUTTON], NO_TEXTURE);
    EXPECT_EQ(assetMeshes[MESH_BUMPER].groupCount, 0);
    EXPECT_EQ(assetMeshes[MESH_GLASS].groupCount, 1);
    EXPECT_EQ(assetMeshes[MESH_RIGHT_HANDBRAKE_LIGHT].groupCount, 1);
}

}  // namespace

namespace {

// The folder the content generator writes; built with the game, so a test-only build may lack it.
TEST(LoadAssets, TheGeneratedAssetFolderLoadsWithoutAMessage) {
    // The test runs only when this variable names an existing folder. The manifest's paths are
    // relative, so the test then moves to that folder's parent.
    const char* assets = std::getenv("ZARVOLA_ASSETS");
    if (!assets || !std::filesystem::is_directory(assets))
        GTEST_SKIP() << "no generated asset folder; build zarvola_assets";
    ASSERT_EQ(chdir(std::filesystem::path(assets).parent_path().c_str()), 0);
    ASSERT_TRUE(openOverlay());
    scriptClearMessages();
    loadAssets();
    // Every message becomes its own failure that shows its caption and text, instead of a bare
    // count.
    for (const RecordedMessage& m : scriptMessages()) ADD_FAILURE() << m.caption << ": " << m.text;
    for (const Slot& s : manifest()) {
        if (s.texture) {
            EXPECT_TRUE(*s.texture != NO_TEXTURE && glIsTexture(*s.texture)) << s.path;
        } else {
            // Only checks that something loaded; the contents of generated files are not known
            // here.
            EXPECT_GT(s.mesh->groupCount, 0) << s.path;
        }
    }
}

}  // namespace
