// The drawing of the 3D world: town, mines, checkpoint marker, guide arrow, taxis and speedometer.
#pragma once

#include <cstdint>

#include "race/race_world.h"

// How far the race lowers the town's road, grass and logo, and the fence below them.
constexpr float RACE_TOWN_DROP = -27.0f;
constexpr float MENU_TOWN_DROP = -28.0f;
constexpr float FENCE_DROP = -77.0f;

// The speedometer needle's last angle, the speed times 0.1; 0 at load, written by every drawSpeedometer.
extern float needleAngle;

// Lighting on, colour material off, then the road, grass and logo meshes and the fence.
void drawTown();
// The menu's town: lighting on, colour material off, the three textured meshes lowered by 28, no fence.
void drawShowcaseTown();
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
void drawOpponents(const RaceWorld& world);
// The speedometer in the lower right corner, its needle at `speed`.
void drawSpeedometer(float speed);

// The two effects every glowing or shining part uses. Glow: additive blending with depth writes off;
// endGlow puts depth writes back on and blending off.
void beginGlow();
void endGlow();
// Sphere-mapped texture coordinates for s and t, switched on and off.
void beginSphereMap();
void endSphereMap();
