// The race frame's drawing steps: town, mines, checkpoint marker, guide arrow, taxis and speedometer.
#pragma once

#include <cstdint>

#include "race/mines.h"
#include "race/taxi.h"

// Lighting on, colour material off, then the road, grass and logo meshes and the fence.
void drawTown();
// One mine at its place, turned by its spin and tinted by it, lowered by `heightOffset`.
void drawMine(const Mine& mine, float heightOffset);
// Colour material on with the grey (0.7, 0.7, 0.7) that the cars are drawn in.
void enableColourMaterial();
// The glowing pick-up marker at (x, y, z), turned by `spin` degrees about x, y and z.
void drawCheckpointMarker(float spin, float x, float y, float z);
// The green arrow above the player's car, turned to `bearing` (the caller computes it with bearingTo).
void drawGuideArrow(const Taxi& taxi, float bearing);
// One taxi with its wheels, glass and lights, in body texture `bodyTexture` of the taxi model.
void drawTaxi(const Taxi& taxi, int32_t bodyTexture);
// All six opponent entries, whatever the table's count, each in its own body texture.
void drawOpponents();
// The speedometer in the lower right corner, its needle at `speed`.
void drawSpeedometer(float speed);
