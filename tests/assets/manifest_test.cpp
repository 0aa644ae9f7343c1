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
    const char* path;
    TextureId* texture;
    bool clamped;
    Mesh* mesh;
};

Slot image(const char* path, TextureId* slot, bool clamped = false) {
    return {path, slot, clamped, nullptr};
}
Slot model(const char* path, Mesh* slot) {
    return {path, nullptr, false, slot};
}

// Every slot in the order loadAssets reads them.
std::vector<Slot> manifest() {
    TaxiModel& t = taxiModel;
    return {
        image("doku/harita/yol/yol.bmp", &roadTexture),
        image("doku/harita/yol/cim.bmp", &grassTexture),
        image("doku/harita/harita.bmp", &mapTexture),
        image("doku/harita/yol/logo.bmp", &logoTexture),
        image("doku/gui/dugmeb.bmp", &buttonHotTexture),
        image("doku/gui/dugmec.bmp", &buttonTexture),
        image("doku/gui/mouse.bmp", &cursorTexture, true),
        image("doku/gui/mousem.bmp", &cursorMaskTexture, true),
        image("doku/gui/arka.bmp", &panelTexture, true),
        model("doku/harita/yol/yol.bin", &roadMesh),
        model("doku/harita/yol/cim.bin", &grassMesh),
        model("doku/harita/yol/logo.bin", &logoMesh),
        model("doku/harita/yol/cit.bin", &fenceMesh),
        model("doku/harita/yol/mayin.bin", &mineMesh),
        image("doku/araba/taksi/taksi.bmp", &t.bodyTextures[0]),
        image("doku/araba/taksi/taksi1.bmp", &t.bodyTextures[1]),
        image("doku/araba/taksi/taksi2.bmp", &t.bodyTextures[2]),
        image("doku/araba/taksi/taksi3.bmp", &t.bodyTextures[3]),
        image("doku/araba/taksi/taksi4.bmp", &t.bodyTextures[4]),
        image("doku/araba/taksi/taksi5.bmp", &t.bodyTextures[5]),
        image("doku/araba/taksi/taksi6.bmp", &t.bodyTextures[6]),
        image("doku/araba/taksi/stop.bmp", &t.lightTexture),
        image("doku/efek/spec.bmp", &t.shineTexture),
        image("doku/araba/extra/yon.bmp", &t.arrowTexture),
        image("doku/araba/extra/topla.bmp", &t.markerTexture),
        model("doku/araba/taksi/taksi_body.bin", &t.body),
        model("doku/araba/taksi/sagteker.bin", &t.rightWheel),
        model("doku/araba/taksi/solteker.bin", &t.leftWheel),
        model("doku/araba/taksi/parca/yazi.bin", &t.lettering),
        model("doku/araba/taksi/parca/stopsag.bin", &t.rightStopLight),
        model("doku/araba/taksi/parca/stopsol.bin", &t.leftStopLight),
        model("doku/araba/taksi/parca/bstopsag.bin", &t.rightBrakeLight),
        model("doku/araba/taksi/parca/bstopsol.bin", &t.leftBrakeLight),
        model("doku/araba/taksi/parca/tampon.bin", &t.bumper),
        model("doku/araba/taksi/parca/cam.bin", &t.glass),
        model("doku/araba/taksi/parca/ystopsag.bin", &t.rightHandbrakeLight),
        model("doku/araba/taksi/parca/ystopsol.bin", &t.leftHandbrakeLight),
        model("doku/araba/extra/yon.bin", &t.arrow),
        model("doku/araba/extra/topla.bin", &t.marker),
        model("doku/araba/extra/ibre.bin", &needleMesh),
        model("doku/araba/extra/iyuv.bin", &dialMesh),
    };
}

// Moves into a new empty folder: the game reads doku/ relative to where it runs.
void enterEmptyFolder(const char* name) {
    std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(chdir(folder.c_str()), 0);
}

Colour colourOf(size_t slot) {
    return {uint8_t(slot * 6), uint8_t(255 - slot * 6), uint8_t(slot % 2 ? 200 : 20)};
}

// A complete asset folder whose every file tells its slot: a one-colour image, a mesh whose first x is the
// index.
void writeCompleteFolder() {
    std::vector<Slot> slots = manifest();
    for (size_t i = 0; i < slots.size(); ++i) {
        std::filesystem::create_directories(std::filesystem::path(slots[i].path).parent_path());
        if (slots[i].texture) {
            Colour c = colourOf(i);
            ASSERT_TRUE(writeBmp(slots[i].path, 4, 4, paint(4, 4, [&](int, int) { return c; })));
        } else {
            MeshFile file;
            MeshGroup g;
            g.positions = {float(i), 0, 0, 1, 0, 0, 0, 1, 0};
            g.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
            g.texCoords = {0, 0, 1, 0, 0, 1};
            file.groups = {g};
            ASSERT_TRUE(writeMeshFile(slots[i].path, file));
        }
    }
}

TEST(LoadAssets, WithoutTheAssetFolderEveryFileIsReportedInOrder) {
    enterEmptyFolder("no_assets");
    ASSERT_TRUE(openOverlay());
    scriptClearMessages();
    loadAssets();
    std::vector<std::string> expected, shown;
    for (const Slot& s : manifest()) {
        expected.push_back(s.texture
                               ? "Error: Failed to open DIB file " + std::string(s.path) + ".\n"
                               : "Araba Model Test: Failed to open mesh file " + std::string(s.path) + ".");
    }
    for (const RecordedMessage& m : scriptMessages()) shown.push_back(m.caption + ": " + m.text);
    EXPECT_EQ(shown, expected);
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
    EXPECT_TRUE(scriptMessages().empty());
    std::vector<Slot> slots = manifest();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        if (s.mesh) {
            ASSERT_EQ(s.mesh->groupCount, 1) << s.path;
            EXPECT_EQ(s.mesh->groups[0].positions[0], float(i)) << s.path;
            continue;
        }
        ASSERT_NE(*s.texture, NO_TEXTURE) << s.path;
        ASSERT_TRUE(glIsTexture(*s.texture)) << s.path;
        glBindTexture(GL_TEXTURE_2D, *s.texture);
        uint8_t rgb[4 * 4 * 3];
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        EXPECT_TRUE(near(Colour{rgb[0], rgb[1], rgb[2]}, colourOf(i), 0)) << s.path;
        GLint wrap = 0, minFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(wrap, s.clamped ? 0x812F : GL_REPEAT) << s.path;
        EXPECT_EQ(minFilter, s.clamped ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR) << s.path;
    }
}

TEST(LoadAssets, ADamagedFileEmptiesOnlyItsSlot) {
    enterEmptyFolder("damaged_assets");
    writeCompleteFolder();
    std::filesystem::resize_file("doku/araba/taksi/parca/tampon.bin", 30);
    std::filesystem::resize_file("doku/gui/dugmeb.bmp", 20);
    ASSERT_TRUE(openOverlay());
    scriptClearMessages();
    loadAssets();
    ASSERT_EQ(scriptMessages().size(), 2u);
    EXPECT_EQ(scriptMessages()[0].text, "Image file conversion error.\ndoku/gui/dugmeb.bmp");
    EXPECT_EQ(scriptMessages()[1].text, "Damaged mesh file doku/araba/taksi/parca/tampon.bin.");
    EXPECT_EQ(buttonHotTexture, NO_TEXTURE);
    EXPECT_NE(buttonTexture, NO_TEXTURE);
    EXPECT_EQ(taxiModel.bumper.groupCount, 0);
    EXPECT_EQ(taxiModel.glass.groupCount, 1);
    EXPECT_EQ(taxiModel.rightHandbrakeLight.groupCount, 1);
}

}  // namespace

namespace {

// The folder the content generator writes; built with the game, so a test-only build may lack it.
TEST(LoadAssets, TheGeneratedAssetFolderLoadsWithoutAMessage) {
    const char* assets = std::getenv("ZARVOLA_ASSETS");
    if (!assets || !std::filesystem::is_directory(assets))
        GTEST_SKIP() << "no generated asset folder; build zarvola_assets";
    ASSERT_EQ(chdir(std::filesystem::path(assets).parent_path().c_str()), 0);
    ASSERT_TRUE(openOverlay());
    scriptClearMessages();
    loadAssets();
    for (const RecordedMessage& m : scriptMessages()) ADD_FAILURE() << m.caption << ": " << m.text;
    for (const Slot& s : manifest()) {
        if (s.texture) {
            EXPECT_TRUE(*s.texture != NO_TEXTURE && glIsTexture(*s.texture)) << s.path;
        } else {
            EXPECT_GT(s.mesh->groupCount, 0) << s.path;
        }
    }
}

}  // namespace
