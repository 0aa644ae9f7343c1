// Mines, the checkpoint marker and the guide arrow drawn for real: tints, places, depth and the state left
// behind.
#include "race/taxi.h"
#include "scene/scene_draw.h"
#include "scene/scene_fixture.h"

namespace {

constexpr Rgb BLACK = {0, 0, 0};
constexpr Rgb GREEN = {0, 255, 0};

// Reads the colour last set with glColor, so a test can see what a draw leaves for the next one;
// channel 0 is red, 1 green and 2 blue.
float currentColour(int channel) {
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    return colour[channel];
}

}  // namespace

TEST_F(SceneTest, AMineIsTintedByItsSpinAndLoweredByTheOffset) {
    assetMeshes[MESH_MINE] = twoSidedQuad(-5, -5, 5, 5, 0);
    assetTextures[PICTURE_MARKER] = solidTexture(WHITE);
    struct Case {
        float spin;
        Rgb colour;
    };
    // Red 0.6 and green and blue 0.2 at rest, each plus 0.0015 per degree of spin.
    const Case cases[] = {{0, {153, 51, 51}}, {100, {191, 89, 89}}, {200, {230, 128, 128}}};
    // Spin 100 traces to red 0.6 + 0.15 = 0.75 and green and blue 0.35, about 191 and 89 of 255;
    // near allows 2 off either way for rounding.
    for (const Case& c : cases) {
        Mine mine = {};
        mine.spin = c.spin;
        mine.x = 20;
        mine.z = -100;
        const Picture p = render([&] { drawMine(mine, -27); });
        EXPECT_TRUE(near(at(p, 20, -27, -100), c.colour))
            << "spin " << c.spin << ": " << at(p, 20, -27, -100);
        EXPECT_EQ(at(p, 20, 0, -100), BLACK) << "nothing at the mine's unlowered place";
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_FLOAT_EQ(currentColour(0), 0.7f);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    }
}

TEST_F(SceneTest, TheMarkerGlowsAndStillHidesWhatIsDrawnBehindItLater) {
    assetMeshes[MESH_MARKER] = twoSidedQuad(-5, -5, 5, 5, 0);
    assetTextures[PICTURE_MARKER] = solidTexture({0, 100, 0});
    const Mesh farWall = quadMesh(-100, -100, 100, 100, -120);
    const Mesh nearWall = quadMesh(-100, -100, 100, 100, -110);
    const uint32_t red = solidTexture({100, 0, 0});
    const uint32_t blue = solidTexture({0, 0, 100});
    const Picture p = render([&] {
        farWall.draw(red);
        // The marker sits at z -100, nearer the eye than both the red wall at -120 and the blue
        // wall at -110 drawn after it, so the blue wall fails the depth test wherever the marker
        // was drawn.
        drawCheckpointMarker(0, 0, 0, -100);
        nearWall.draw(blue);
    });
    // Red 100 plus green 100: the marker's colour is added to what is already there rather than
    // replacing it.
    EXPECT_EQ(at(p, 0, 0, -100), (Rgb{100, 100, 0}))
        << "added to the red behind, and not covered by the blue";
    // The quad's half-size of 5 doubles to 10, so y 9 lies inside it while y 30 lies past it and
    // shows the blue wall.
    EXPECT_EQ(at(p, 0, 9, -100), (Rgb{100, 100, 0})) << "scaled by 2: the quad reaches 10 from its centre";
    EXPECT_EQ(at(p, 0, 30, -100), (Rgb{0, 0, 100}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
}

TEST_F(SceneTest, TheGuideArrowIsGreenAboveTheCarAndTurnsToTheBearing) {
    // An arrow lying to the left of its pivot when not turned.
    assetMeshes[MESH_ARROW] = twoSidedQuad(-20, 0, -10, 3, 0);
    assetTextures[PICTURE_ARROW] = solidTexture(WHITE);
    Taxi taxi = {};
    taxi.z = -100;
    // A half-turn about the vertical maps x to -x, so bearing 180 moves the middle of the arrow
    // from x -15 to x 15.
    for (float bearing : {0.0f, 180.0f}) {
        const Picture p = render([&] { drawGuideArrow(taxi, bearing); });
        const bool turned = bearing == 180.0f;
        // y 6.5 is the quad's middle at 1.5, raised 5 above the taxi, which stands at y 0.
        EXPECT_EQ(at(p, -15, 6.5f, -100), turned ? BLACK : GREEN) << "bearing " << bearing;
        EXPECT_EQ(at(p, 15, 6.5f, -100), turned ? GREEN : BLACK) << "bearing " << bearing;
        EXPECT_EQ(at(p, -15, 1.5f, -100), BLACK) << "5 above the car";
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_FLOAT_EQ(currentColour(1), 1.0f);
        EXPECT_FLOAT_EQ(currentColour(0), 1.0f);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    }
}
