// The speedometer drawn for real: the needle's angle follows the speed, and the dial covers the needle.
#include <cmath>

#include "scene/scene_draw.h"
#include "scene/scene_fixture.h"

namespace {

constexpr Rgb RED = {255, 0, 0};

class Speedometer : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // A needle 200 long pointing up from its pivot; no dial unless a test gives one.
        assetMeshes[MESH_NEEDLE] = quadMesh(-3, 0, 3, 200, 0);
        assetMeshes[MESH_DIAL] = Mesh{};
        screenOf(800, -600, -1500, &pivotX, &pivotY);
    }

    // The needle's angle on the picture, counter-clockwise from straight up, from its red pixels' centre.
    double needleDegrees(const Picture& p) {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (pixelAt(p, x, y) == RED) {
                    sx += x + 0.5 - pivotX;
                    sy += y + 0.5 - pivotY;
                    ++n;
                }
        if (n == 0) return NAN;
        return std::atan2(-sx / n, -sy / n) * 180.0 / M_PI;
    }

    int pivotX = 0, pivotY = 0;
};

}  // namespace

TEST_F(Speedometer, TheNeedleTurnsClockwiseAsTheSpeedRises) {
    struct Case {
        float speed;
        double degrees;
    };
    const Case cases[] = {{0, 30}, {150, 15}, {300, 0}, {600, -30}, {-100, 40}};
    for (const Case& c : cases) {
        const Picture p = render([&] { drawSpeedometer(c.speed); });
        EXPECT_NEAR(needleDegrees(p), c.degrees, 1.0) << "speed " << c.speed;
        EXPECT_FLOAT_EQ(needleAngle, c.speed * 0.1f);
    }
}

TEST_F(Speedometer, TheDialIsDrawnOverTheNeedleInTheLowerRightCorner) {
    // A dial square around the pivot: at depth -1100 the pivot lies at (586.7, -440).
    assetMeshes[MESH_DIAL] = quadMesh(-60, -10, 0, 30, 0);
    assetTextures[PICTURE_DIAL] = solidTexture({0, 0, 200});
    const Picture p = render([&] { drawSpeedometer(300); });
    EXPECT_GT(pivotX, 1024 * 3 / 4);
    EXPECT_GT(pivotY, 768 * 3 / 4);
    EXPECT_EQ(pixelAt(p, pivotX, pivotY - 5), (Rgb{0, 0, 200})) << "the dial covers the needle's foot";
    EXPECT_EQ(pixelAt(p, pivotX, pivotY - 60), RED) << "the needle shows beyond the dial";
}

TEST_F(Speedometer, DrawsOverTheSceneAndLeavesLightingOffAndDepthTestingOn) {
    // A wall right before the eye does not hide the speedometer: depth testing is off while it draws.
    const Mesh wall = quadMesh(-1000, -1000, 1000, 1000, -2);
    const uint32_t grey = solidTexture({50, 50, 50});
    glEnable(GL_LIGHTING);
    const Picture p = render([&] {
        glDisable(GL_LIGHTING);
        wall.draw(grey);
        glEnable(GL_LIGHTING);
        drawSpeedometer(300);
    });
    EXPECT_EQ(pixelAt(p, pivotX, pivotY - 60), RED);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << "the next frame turns it on again";
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}
