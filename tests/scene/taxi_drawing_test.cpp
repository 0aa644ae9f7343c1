// A taxi drawn for real: rear lights by brake and handbrake, glow that hides nothing, tumbling in the air,
// steering.
#include "race/taxi.h"
#include "scene/scene_draw.h"
#include "scene/scene_fixture.h"

namespace {

constexpr Rgb PAINT = {64, 64, 64};
constexpr Rgb LIGHT = {128, 0, 0};
constexpr Rgb GLOWING = {192, 64, 64};  // the light added over the paint
constexpr float TAXI_Z = -150.0f;       // the taxi stands before the eye, its rear toward it

// Model space: rear faces +z. Lights sit just behind the body's rear face.
class TaxiDrawing : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (Mesh& mesh : assetMeshes) mesh = Mesh{};
        assetTextures[PICTURE_TAXI + 0] = solidTexture(PAINT);
        assetTextures[PICTURE_LIGHTS] = solidTexture(LIGHT);
        assetMeshes[MESH_TAXI_BODY] = quadMesh(-8, -4, 8, 8, 20);
        assetMeshes[MESH_RIGHT_BRAKE_LIGHT] = quadMesh(4, 4, 7, 7, 22);
        assetMeshes[MESH_LEFT_BRAKE_LIGHT] = quadMesh(-7, 4, -4, 7, 22);
        assetMeshes[MESH_RIGHT_STOP_LIGHT] = quadMesh(4, 0, 7, 3, 22);
        assetMeshes[MESH_LEFT_STOP_LIGHT] = quadMesh(-7, 0, -4, 3, 22);
        assetMeshes[MESH_RIGHT_HANDBRAKE_LIGHT] = quadMesh(4, -4, 7, -1, 22);
        assetMeshes[MESH_LEFT_HANDBRAKE_LIGHT] = quadMesh(-7, -4, -4, -1, 22);
        taxi = Taxi{};
        taxi.z = TAXI_Z;
        taxi.pitchDownArmed = 1;
    }

    // A model-space point of the taxi standing at (0, 0, TAXI_Z), heading 0, not tilted.
    Rgb modelAt(const Picture& p, float mx, float my, float mz) { return at(p, mx, my - 15.0f, mz + TAXI_Z); }

    Taxi taxi;
};

}  // namespace

TEST_F(TaxiDrawing, RearLightsGlowOrShowAsPaintedByBrakeAndHandbrake) {
    struct Case {
        uint8_t pitchDownArmed, handbrake;
        Rgb brake, stop, handbrakeLight;
    };
    const Case cases[] = {
        {1, 0, LIGHT, LIGHT, PAINT},
        {0, 0, GLOWING, LIGHT, PAINT},
        {1, 1, LIGHT, GLOWING, GLOWING},
        {0, 1, GLOWING, GLOWING, GLOWING},
    };
    for (const Case& c : cases) {
        taxi.pitchDownArmed = c.pitchDownArmed;
        taxi.handbrake = c.handbrake;
        const Picture p = render([&] { drawTaxi(taxi, 0); });
        const std::string what = "pitchDownArmed " + std::to_string(c.pitchDownArmed) + ", handbrake " +
                                 std::to_string(c.handbrake);
        for (float side : {5.5f, -5.5f}) {
            EXPECT_TRUE(near(modelAt(p, side, 5.5f, 22), c.brake))
                << what << ": brake light " << modelAt(p, side, 5.5f, 22);
            EXPECT_TRUE(near(modelAt(p, side, 1.5f, 22), c.stop))
                << what << ": stop light " << modelAt(p, side, 1.5f, 22);
            EXPECT_TRUE(near(modelAt(p, side, -2.5f, 22), c.handbrakeLight))
                << what << ": handbrake light " << modelAt(p, side, -2.5f, 22);
        }
        EXPECT_EQ(modelAt(p, 0, 2, 20), PAINT) << what;
    }
}

TEST_F(TaxiDrawing, AGlowingLightHidesNothingDrawnBehindItLater) {
    taxi.pitchDownArmed = 0;  // brake lights glow, stop lights are opaque
    const Mesh between = quadMesh(-8, -4, 8, 8, 21);
    const uint32_t blue = solidTexture({0, 0, 200});
    const Picture p = render([&] {
        drawTaxi(taxi, 0);
        glPushMatrix();
        glTranslatef(0, -15, TAXI_Z);
        between.draw(blue);
        glPopMatrix();
    });
    EXPECT_EQ(modelAt(p, 5.5f, 5.5f, 22), (Rgb{0, 0, 200})) << "the glowing brake light left no depth";
    EXPECT_EQ(modelAt(p, 5.5f, 1.5f, 22), LIGHT) << "the opaque stop light keeps its place";
}

TEST_F(TaxiDrawing, ACarInTheAirTumblesWheelsAndAllAndOneOnTheGroundNeverDoes) {
    assetMeshes[MESH_RIGHT_WHEEL] = quadMesh(-2, -3, 2, 3, 0);  // hubs at x 11, y -8: clear of the body
    const float wheelX = 11, wheelY = -8, rearWheelZ = 15;
    taxi.tumbleAngle = 120;  // about (1, 1, 1): x goes to y, y to z, z to x

    taxi.y = 0;
    const Picture ground = render([&] { drawTaxi(taxi, 0); });
    taxi.tumbleAngle = 0;
    const Picture groundStraight = render([&] { drawTaxi(taxi, 0); });
    EXPECT_EQ(ground.rgb, groundStraight.rgb) << "the tumble angle is ignored on the ground";
    EXPECT_EQ(modelAt(ground, wheelX, wheelY, rearWheelZ), PAINT);

    taxi.y = 1;
    const Picture flying = render([&] { drawTaxi(taxi, 0); });
    taxi.tumbleAngle = 120;
    const Picture tumbling = render([&] { drawTaxi(taxi, 0); });
    auto shifted = [&](const Picture& p, float mx, float my, float mz) {
        return at(p, mx, my - 14.0f, mz + TAXI_Z);
    };
    EXPECT_EQ(shifted(flying, 0, 2, 20), PAINT);
    EXPECT_EQ(shifted(flying, wheelX, wheelY, rearWheelZ), PAINT);
    EXPECT_EQ(shifted(tumbling, 0, 2, 20), (Rgb{0, 0, 0})) << "the body turned away";
    EXPECT_EQ(shifted(tumbling, wheelX, wheelY, rearWheelZ), (Rgb{0, 0, 0})) << "the wheel turned with it";
}

TEST_F(TaxiDrawing, OnlyTheFrontWheelsSteer) {
    // Wheels as flat discs facing backward; a quarter turn of steering shows a front one edge-on.
    assetMeshes[MESH_TAXI_BODY] = Mesh{};
    assetMeshes[MESH_RIGHT_WHEEL] = quadMesh(-2, -3, 2, 3, 0);
    assetMeshes[MESH_LEFT_WHEEL] = quadMesh(-2, -3, 2, 3, 0);
    struct Case {
        float steer;
        bool frontShows;
    };
    for (const Case c : {Case{0, true}, Case{90, false}, Case{-90, false}}) {
        taxi.steer = c.steer;
        const Picture p = render([&] { drawTaxi(taxi, 0); });
        // Off the hub, where a wheel turned edge-on leaves nothing.
        for (float x : {12.5f, -8.5f}) {
            EXPECT_EQ(modelAt(p, x, -8, -22) == PAINT, c.frontShows)
                << "front wheel at " << x << ", steer " << c.steer;
            EXPECT_EQ(modelAt(p, x, -8, 15), PAINT) << "rear wheel at " << x << ", steer " << c.steer;
        }
    }
}

TEST_F(TaxiDrawing, LeavesDepthWritesOnBlendingAndTextureGenerationOff) {
    taxi.pitchDownArmed = 0;
    taxi.handbrake = 1;
    assetMeshes[MESH_GLASS] = quadMesh(-3, 4, 3, 7, 21);
    assetMeshes[MESH_LETTERING] = quadMesh(-3, -3, 3, -1, 21);
    render([&] { drawTaxi(taxi, 0); });
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_EQ(depthMask, GL_TRUE);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1) << "every push has its pop";
}
