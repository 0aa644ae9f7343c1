// The town as the race and the menu draw it: how far each lowers it, and the untextured fence of the race.
#include "scene/scene_draw.h"
#include "scene/scene_fixture.h"

namespace {

constexpr Rgb ROAD = {90, 90, 90};
constexpr Rgb LOGO = {0, 0, 200};

class TownDrawing : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // A road strip whose top edge stands at y 40 before the town is lowered; a fence patch off to the
        // right.
        assetMeshes[MESH_ROAD] = quadMesh(-30, 0, 0, 40, -100);
        assetTextures[PICTURE_ROAD] = solidTexture(ROAD);
        assetMeshes[MESH_GRASS] = Mesh{};
        assetMeshes[MESH_LOGO] = Mesh{};
        assetTextures[PICTURE_LOGO] = solidTexture(LOGO);
        assetMeshes[MESH_FENCE] = quadMesh(20, 60, 40, 90, -100);
    }
};

}  // namespace

TEST_F(TownDrawing, TheRaceLowersTheTownBy27AndTheFenceBy77) {
    const Picture p = render([] { drawTown(); });
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "texturing is back on after the fence";
    // The road's top edge is at 13: lit, so darker than the texture but not black.
    const Rgb road = at(p, -15, 12.5f, -100);
    EXPECT_GT(road.r, 0);
    EXPECT_EQ(at(p, -15, 13.5f, -100), (Rgb{0, 0, 0}));
    // The fence at y -17 to 13, drawn without its texture: the lit material's colour, not the logo's blue.
    const Rgb fence = at(p, 30, 0, -100);
    EXPECT_GT(fence.r, 0);
    EXPECT_EQ(fence.r, fence.g);
    EXPECT_EQ(at(p, 30, 14, -100), (Rgb{0, 0, 0}));
}

TEST_F(TownDrawing, TheMenuLowersItBy28AndHasNoFence) {
    const Picture p = render([] { drawShowcaseTown(); });
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_GT(at(p, -15, 11.5f, -100).r, 0);
    EXPECT_EQ(at(p, -15, 12.5f, -100), (Rgb{0, 0, 0})) << "one lower than the race's town";
    EXPECT_EQ(at(p, 30, 0, -100), (Rgb{0, 0, 0})) << "no fence";
}

TEST_F(SceneTest, CarsAreTintedGreyWithColourMaterialOn) {
    glDisable(GL_COLOR_MATERIAL);
    enableColourMaterial();
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.7f);
    EXPECT_FLOAT_EQ(colour[1], 0.7f);
    EXPECT_FLOAT_EQ(colour[2], 0.7f);
}
