// The taxi's dimensions and the layout of its body picture, shared by its meshes and its paint.
#pragma once

#include "vec3.h"

// Body origin: the car's position, 12 above the road; front toward -z, right side toward +x.
constexpr float ROAD_Y = -12;
constexpr float BODY_LEFT_X = -10, BODY_RIGHT_X = 11;  // centred between the hubs
constexpr float BODY_FRONT_Z = -28, BODY_REAR_Z = 22;
constexpr float UNDERSIDE_Y = -8.5f;  // 3.5 above the road
constexpr float BELT_Y = -1;          // where the windows start
constexpr float ROOF_Y = 6.5f;
constexpr float CABIN_BELT_INSET = 1.2f, CABIN_ROOF_INSET = 2.2f;  // the cabin narrows toward the roof
constexpr float CABIN_BASE_FRONT_Z = -11, CABIN_ROOF_FRONT_Z = -4, CABIN_ROOF_REAR_Z = 10,
                CABIN_BASE_REAR_Z = 16;

constexpr float HUB_Y = -8, FRONT_HUB_Z = -22, REAR_HUB_Z = 15, RIGHT_HUB_X = 11, LEFT_HUB_X = -10;
constexpr float WHEEL_RADIUS = 4, WHEEL_WIDTH = 3.6f;
constexpr float ARCH_HALF_LENGTH = 4.8f, ARCH_TOP_Y = -3.4f;

// The roof sign: a box across the roof, lettered front and back.
constexpr Vec3 SIGN_LOW = {-4.5f, ROOF_Y, 1.0f}, SIGN_HIGH = {5.5f, 10.0f, 3.5f};
// The game draws the lettering scaled by this and then moved by LETTERING_SHIFT.
constexpr float LETTERING_SCALE = 1.1f;
constexpr Vec3 LETTERING_SHIFT = {-0.1f, -0.8f, 0.3f};

// The side windows on the cabin's side, in (z, y): between BELT_Y + WINDOW_SILL and ROOF_Y - WINDOW_HEADER.
constexpr float WINDOW_SILL = 1.0f, WINDOW_HEADER = 0.7f;
constexpr float B_PILLAR_FRONT_Z = 2.5f, B_PILLAR_REAR_Z = 4.0f;
constexpr float A_PILLAR_WIDTH = 1.2f, C_PILLAR_WIDTH = 1.5f;

// Rear lamps on the tail, x ranges at y from LAMP_LOW_Y to LAMP_HIGH_Y.
constexpr float LAMP_LOW_Y = -4.2f, LAMP_HIGH_Y = -2.2f;
constexpr float STOP_LAMP_X[2][2] = {{7.5f, 10.5f}, {-9.5f, -6.5f}};  // right, left
constexpr float BRAKE_LAMP_X[2][2] = {{5.0f, 7.3f}, {-6.3f, -4.0f}};
constexpr float HANDBRAKE_LAMP_X[2][2] = {{6.0f, 10.5f}, {-9.5f, -5.0f}};  // on the bumper, lower
constexpr float HANDBRAKE_LOW_Y = -6.8f, HANDBRAKE_HIGH_Y = -5.6f;

// The cabin's side outline at a height y: the z of the front and rear pillars' outer edges.
inline float aPillarZ(float y) {
    return CABIN_BASE_FRONT_Z + (y - BELT_Y) * (CABIN_ROOF_FRONT_Z - CABIN_BASE_FRONT_Z) / (ROOF_Y - BELT_Y);
}
inline float cPillarZ(float y) {
    return CABIN_BASE_REAR_Z + (y - BELT_Y) * (CABIN_ROOF_REAR_Z - CABIN_BASE_REAR_Z) / (ROOF_Y - BELT_Y);
}
// The cabin side's x at a height y (`right` for the +x side).
inline float cabinSideX(float y, bool right) {
    float k = (y - BELT_Y) / (ROOF_Y - BELT_Y);
    float inset = CABIN_BELT_INSET + (CABIN_ROOF_INSET - CABIN_BELT_INSET) * k;
    return right ? BODY_RIGHT_X - inset : BODY_LEFT_X + inset;
}

// The body picture: a 512 by 512 atlas; rectangles in pixels, top row first, ends exclusive.
constexpr int TAXI_PICTURE = 512;
struct AtlasRect {
    int x0, y0, x1, y1;
    // Texture coordinates kept one pixel inside, so mipmaps do not bleed in the neighbours.
    UvRect uv() const { return pictureRect(TAXI_PICTURE, TAXI_PICTURE, x0 + 1, y0 + 1, x1 - 1, y1 - 1); }
};
constexpr AtlasRect ATLAS_SIDE = {0, 0, 512, 128};          // lower body side: front at the left
constexpr AtlasRect ATLAS_CABIN_SIDE = {0, 128, 256, 256};  // windows and pillars: front at the left
constexpr AtlasRect ATLAS_TOP = {256, 128, 384, 256};       // bonnet, boot and roof
constexpr AtlasRect ATLAS_FRONT = {384, 128, 512, 192};     // grille and headlamps
constexpr AtlasRect ATLAS_REAR = {384, 192, 512, 256};      // tail panel
constexpr AtlasRect ATLAS_WINDSCREEN = {0, 256, 128, 320};
constexpr AtlasRect ATLAS_TYRE = {128, 256, 192, 320};
constexpr AtlasRect ATLAS_HUBCAP = {192, 256, 256, 320};
constexpr AtlasRect ATLAS_LETTERING = {256, 256, 512, 320};  // "TAKSI", light on black
constexpr AtlasRect ATLAS_SIGN_FACE = {0, 320, 128, 352};
constexpr AtlasRect ATLAS_SIGN_BODY = {128, 320, 256, 352};
constexpr AtlasRect ATLAS_UNDERSIDE = {256, 320, 384, 352};
constexpr AtlasRect ATLAS_BUMPER = {384, 320, 512, 352};
