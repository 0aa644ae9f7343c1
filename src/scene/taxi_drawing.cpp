// A taxi with its steered and spinning wheels, shining glass, rear lights and glowing lettering.
#include "assets/manifest.h"
#include "render/render.h"
#include "scene/scene_draw.h"

namespace {

// Wheel hubs in taxi model space: front wheels steer, all four spin about x.
constexpr float RIGHT_HUB_X = 11.0f;
constexpr float LEFT_HUB_X = -10.0f;
constexpr float HUB_Y = -8.0f;
constexpr float FRONT_HUB_Z = -22.0f;
constexpr float REAR_HUB_Z = 15.0f;
constexpr float BODY_DROP = 15.0f;

void drawWheel(const Mesh& wheel, TextureId texture, float x, float z, float steer, float spin,
               bool steered) {
    renderPushMatrix();
    renderTranslate(x, HUB_Y, z);
    if (steered) renderRotate(steer, 0.0f, 1.0f, 0.0f);
    renderRotate(spin, 1.0f, 0.0f, 0.0f);
    wheel.draw(texture);
    renderPopMatrix();
}

void drawLight(const Mesh& light, bool glowing) {
    if (glowing) beginGlow();
    light.draw(taxiModel.lightTexture);
    if (glowing) endGlow();
}

}  // namespace

void drawTaxi(const Taxi& taxi, int32_t bodyTexture) {
    const TaxiModel& model = taxiModel;
    const TextureId paint = model.bodyTextures[bodyTexture];
    renderPushMatrix();
    renderTranslate(taxi.x, taxi.y - BODY_DROP, taxi.z);
    renderRotate(taxi.drawHeading, 0.0f, 1.0f, 0.0f);
    if (taxi.y > 0.0f) renderRotate(taxi.tumbleAngle, 1.0f, 1.0f, 1.0f);

    drawWheel(model.rightWheel, paint, RIGHT_HUB_X, FRONT_HUB_Z, taxi.steer, taxi.frontWheelSpin, true);
    drawWheel(model.rightWheel, paint, RIGHT_HUB_X, REAR_HUB_Z, taxi.steer, taxi.rearWheelSpin, false);
    drawWheel(model.leftWheel, paint, LEFT_HUB_X, FRONT_HUB_Z, taxi.steer, taxi.frontWheelSpin, true);
    drawWheel(model.leftWheel, paint, LEFT_HUB_X, REAR_HUB_Z, taxi.steer, taxi.rearWheelSpin, false);

    renderRotate(taxi.bodyPitch, 1.0f, 0.0f, 0.0f);
    renderRotate(taxi.bodyRoll, 0.0f, 0.0f, 1.0f);
    model.body.draw(paint);

    beginSphereMap();
    beginGlow();
    model.glass.draw(model.shineTexture);
    endGlow();
    endSphereMap();

    // The brake lights glow while the pitch may still fall, that is while the car is braking.
    const bool braking = taxi.pitchDownArmed == 0;
    drawLight(model.rightBrakeLight, braking);
    drawLight(model.leftBrakeLight, braking);

    const bool handbrake = taxi.handbrake != 0;
    drawLight(model.rightStopLight, handbrake);
    drawLight(model.leftStopLight, handbrake);
    if (handbrake) {
        drawLight(model.rightHandbrakeLight, true);
        drawLight(model.leftHandbrakeLight, true);
    }

    renderScale(1.1f, 1.1f, 1.1f);
    renderTranslate(-0.1f, -0.8f, 0.3f);
    beginGlow();
    model.lettering.draw(paint);
    endGlow();
    renderPopMatrix();
}

void drawOpponents(const RaceWorld& world) {
    for (int32_t i = 0; i < OPPONENT_SLOTS; ++i)
        drawTaxi(world.opponentTable.entries[i].taxi, OPPONENT_BODY_TEXTURES[i]);
}
