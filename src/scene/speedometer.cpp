// The speedometer: a red needle and the dial over it, fixed in eye space at the lower right.
#include "assets/manifest.h"
#include "render/render.h"
#include "scene/scene_draw.h"
#include "scene/speedometer_dial.h"

float needleAngle = 0.0f;

void drawSpeedometer(float speed) {
    needleAngle = needleTurn(speed);
    renderDepthTest(false);
    renderLoadIdentity();
    renderTexturing(false);
    renderPushMatrix();
    renderLighting(false);
    renderColourMaterial(false);
    renderTranslate(NEEDLE_AT.x, NEEDLE_AT.y, NEEDLE_AT.z);
    renderColour(1.0f, 0.0f, 0.0f);
    // 30 degrees at rest, turning clockwise as the speed rises.
    renderRotate(NEEDLE_REST_DEGREES - needleAngle, 0.0f, 0.0f, 1.0f);
    assetMeshes[MESH_NEEDLE].draw(assetTextures[PICTURE_ROAD]);
    renderPopMatrix();

    // Drawn after the needle with depth testing off, so the dial's pixels win where they overlap.
    renderTexturing(true);
    renderPushMatrix();
    renderTranslate(DIAL_AT.x, DIAL_AT.y, DIAL_AT.z);
    renderLighting(false);
    renderColour(1.0f, 1.0f, 1.0f);
    assetMeshes[MESH_DIAL].draw(assetTextures[PICTURE_DIAL]);
    renderPopMatrix();

    // Lighting stays off; the next frame turns it back on.
    renderTexturing(true);
    renderDepthWrite(true);
    renderDepthTest(true);
    renderColourMaterial(true);
}
