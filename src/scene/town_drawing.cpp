// The town as the race and the menu show it, and the grey the cars are tinted with.
#include "assets/manifest.h"
#include "render/render.h"
#include "scene/scene_draw.h"

static void drawGround(float drop) {
    renderPushMatrix();
    renderTranslate(0.0f, drop, 0.0f);
    assetMeshes[MESH_ROAD].draw(assetTextures[PICTURE_ROAD]);
    assetMeshes[MESH_GRASS].draw(assetTextures[PICTURE_GRASS]);
    assetMeshes[MESH_LOGO].draw(assetTextures[PICTURE_LOGO]);
    renderPopMatrix();
}

void drawTown() {
    renderLighting(true);
    renderColourMaterial(false);
    drawGround(RACE_TOWN_DROP);
    // The fence is lit but untextured; the logo stays bound while texturing is off.
    renderTexturing(false);
    renderPushMatrix();
    renderTranslate(0.0f, FENCE_DROP, 0.0f);
    assetMeshes[MESH_FENCE].draw(assetTextures[PICTURE_LOGO]);
    renderPopMatrix();
    renderTexturing(true);
}

void drawShowcaseTown() {
    renderLighting(true);
    renderColourMaterial(false);
    drawGround(MENU_TOWN_DROP);
}

void enableColourMaterial() {
    renderColourMaterial(true);
    renderColour(0.7f, 0.7f, 0.7f);
}
