// A taxi with its steered and spinning wheels, shining glass, rear lights and glowing lettering.
#include "assets/manifest.h"
#include "render/render.h"
#include "scene/scene_draw.h"

namespace {

// Wheel hubs in taxi model space: front wheels steer, all four spin about x.
constexpr float RIGHT_HUB_X = 11.0f;
// The four hub positions share HUB_Y, so all wheels sit at one height in model space; the left hub
// is one unit nearer the centre line than the right.
constexpr float LEFT_HUB_X = -10.0f;
constexpr float HUB_Y = -8.0f;
constexpr float FRONT_HUB_Z = -22.0f;
constexpr float REAR_HUB_Z = 15.0f;
// Taken off taxi.y at the taxi's translate, so it lowers the wheels as well as the body.
constexpr float BODY_DROP = 15.0f;

// The push and pop keep one wheel's translate and turns from reaching the next. The spin comes
// after the steer, so the mesh turns about its own axle and the steer then aims that axle.
void drawWheel(const Mesh& wheel, TextureId texture, float x, float z, float steer, float spin,
               bool steered) {
    renderPushMatrix();
    renderTranslate(x, HUB_Y, z);
    if (steered) renderRotate(steer, 0.0f, 1.0f, 0.0f);
    renderRotate(spin, 1.0f, 0.0f, 0.0f);
    wheel.draw(texture);
    renderPopMatrix();
}

// An unlit light is drawn with whatever blend and depth writes are current; a glowing one is
// additive with depth writes off.
void drawLight(const Mesh& light, bool glowing) {
    if (glowing) beginGlow();
    light.draw(assetTextures[PICTURE_LIGHTS]);
    if (glowing) endGlow();
}

}  // namespace

void drawTaxi(const Taxi& taxi, int32_t bodyTexture) {
    const TextureId paint = taxiPaint(bodyTexture);
    renderPushMatrix();
    renderTranslate(taxi.x, taxi.y - BODY_DROP, taxi.z);
    renderRotate(taxi.drawHeading, 0.0f, 1.0f, 0.0f);
    // The tumble is applied only while the car is above y 0, and it covers the wheels too.
    if (taxi.y > 0.0f) renderRotate(taxi.tumbleAngle, 1.0f, 1.0f, 1.0f);

    drawWheel(assetMeshes[MESH_RIGHT_WHEEL], paint, RIGHT_HUB_X, FRONT_HUB_Z, taxi.steer, taxi.frontWheelSpin,
              true);
    drawWheel(assetMeshes[MESH_RIGHT_WHEEL], paint, RIGHT_HUB_X, REAR_HUB_Z, taxi.steer, taxi.rearWheelSpin,
              false);
    drawWheel(assetMeshes[MESH_LEFT_WHEEL], paint, LEFT_HUB_X, FRONT_HUB_Z, taxi.steer, taxi.frontWheelSpin,
              true);
    drawWheel(assetMeshes[MESH_LEFT_WHEEL], paint, LEFT_HUB_X, REAR_HUB_Z, taxi.steer, taxi.rearWheelSpin,
              false);

    // The pitch and roll come after the wheels, so only the body, glass, lights and lettering
    // lean; the wheels stay level.
    renderRotate(taxi.bodyPitch, 1.0f, 0.0f, 0.0f);
    renderRotate(taxi.bodyRoll, 0.0f, 0.0f, 1.0f);
    assetMeshes[MESH_TAXI_BODY].draw(paint);

    beginSphereMap();
    beginGlow();
    assetMeshes[MESH_GLASS].draw(assetTextures[PICTURE_SHINE]);
    endGlow();
    endSphereMap();

    // The brake lights glow while the pitch may still fall, that is while the car is braking.
    const bool braking = taxi.pitchDownArmed == 0;
    drawLight(assetMeshes[MESH_RIGHT_BRAKE_LIGHT], braking);
    drawLight(assetMeshes[MESH_LEFT_BRAKE_LIGHT], braking);

    const bool handbrake = taxi.handbrake != 0;
    drawLight(assetMeshes[MESH_RIGHT_STOP_LIGHT], handbrake);
    drawLight(assetMeshes[MESH_LEFT_STOP_LIGHT], handbrake);
    // The stop lights are drawn whether lit or not, but the handbrake lights are drawn only while
    // the handbrake is on.
    if (handbrake) {
        drawLight(assetMeshes[MESH_RIGHT_HANDBRAKE_LIGHT], true);
        drawLight(assetMeshes[MESH_LEFT_HANDBRAKE_LIGHT], true);
    }

    // These add to the leaned body's matrix. Because the scale comes first, the offset is scaled
    // too: -0.8 moves the lettering by -0.88.
    renderScale(1.1f, 1.1f, 1.1f);
    renderTranslate(-0.1f, -0.8f, 0.3f);
    beginGlow();
    assetMeshes[MESH_LETTERING].draw(paint);
    endGlow();
    // Pops the matrix pushed at the start, undoing the place, heading, tumble, lean and lettering
    // scale.
    renderPopMatrix();
}

void drawOpponents(const RaceWorld& world) {
    // This draws every slot, including those past the table's count; slot i always takes body
    // texture i.
    for (int32_t i = 0; i < OPPONENT_SLOTS; ++i)
        drawTaxi(world.opponentTable.entries[i].taxi, OPPONENT_BODY_TEXTURES[i]);
}
