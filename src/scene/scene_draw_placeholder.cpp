// Placeholder scene drawing until the scene lands: every step draws nothing.
#include "scene/scene_draw.h"

void drawTown() {}
void drawMine(const Mine&, float) {}
void enableColourMaterial() {}
void drawCheckpointMarker(float, float, float, float) {}
void drawGuideArrow(const Taxi&, float) {}
void drawTaxi(const Taxi&, int32_t) {}
void drawOpponents() {}
void drawSpeedometer(float) {}
