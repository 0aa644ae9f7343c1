// The things the race places on the map: the mines, the checkpoint marker and the guide arrow.
#include "assets/manifest.h"
#include "render/render.h"
#include "scene/scene_draw.h"

void drawMine(const Mine& mine, float heightOffset) {
    renderLighting(false);
    renderPushMatrix();
    // Over one turn the mine pales from dark red toward pink.
    const float pulse = 0.0015f * mine.spin;
    renderColour(0.6f + pulse, 0.2f + pulse, 0.2f + pulse);
    beginSphereMap();
    renderTranslate(mine.x, heightOffset + mine.y, mine.z);
    renderRotate(mine.spin, 0.0f, 1.0f, 0.0f);
    assetMeshes[MESH_MINE].draw(assetTextures[PICTURE_MARKER]);
    endSphereMap();
    renderPopMatrix();
    renderLighting(true);
    renderColour(0.7f, 0.7f, 0.7f);
}

void drawCheckpointMarker(float spin, float x, float y, float z) {
    // Additive, but depth writes stay on: the marker hides what is drawn behind it later.
    renderBlend(BLEND_ADD);
    renderPushMatrix();
    beginSphereMap();
    renderTranslate(x, y, z);
    renderScale(2.0f, 2.0f, 2.0f);
    renderRotate(spin, 1.0f, 0.0f, 0.0f);
    renderRotate(spin, 0.0f, 1.0f, 0.0f);
    renderRotate(spin, 0.0f, 0.0f, 1.0f);
    assetMeshes[MESH_MARKER].draw(assetTextures[PICTURE_MARKER]);
    endSphereMap();
    renderPopMatrix();
    renderBlend(BLEND_OFF);
}

void drawGuideArrow(const Taxi& taxi, float bearing) {
    renderLighting(false);
    renderPushMatrix();
    beginSphereMap();
    renderColour(0.0f, 1.0f, 0.0f);
    renderTranslate(taxi.x, taxi.y + 5.0f, taxi.z);
    renderRotate(bearing, 0.0f, 1.0f, 0.0f);
    assetMeshes[MESH_ARROW].draw(assetTextures[PICTURE_ARROW]);
    endSphereMap();
    renderPopMatrix();
    renderLighting(true);
    renderColour(1.0f, 1.0f, 1.0f);
}
