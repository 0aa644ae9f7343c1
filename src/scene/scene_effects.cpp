// The glow and shine state changes shared by the taxi, the marker, the arrow and the mines.
#include "render/render.h"
#include "scene/scene_draw.h"

void beginGlow() {
    renderDepthWrite(false);
    renderBlend(BLEND_ADD);
}

void endGlow() {
    renderDepthWrite(true);
    renderBlend(BLEND_OFF);
}

void beginSphereMap() {
    renderSphereMap(true);
}

void endSphereMap() {
    renderSphereMap(false);
}
