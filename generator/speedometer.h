// The speedometer: its needle and dial meshes and the dial's face picture.
#pragma once

#include <string>

#include "assets/mesh_file.h"
#include "image.h"
#include "scene/speedometer_dial.h"
#include "vec3.h"

// Sizes on the 768-pixel-high screen.
constexpr float DIAL_OUTER_PIXELS = 100, DIAL_INNER_PIXELS = 68, NEEDLE_PIXELS = 60;

// The point of the dial mesh that lands on the needle's pivot on screen: the needle's eye-space
// direction scaled to the dial's depth, less the dial's own position.
constexpr Vec3 dialCentre() {
    return {NEEDLE_AT.x * (DIAL_AT.z / NEEDLE_AT.z) - DIAL_AT.x,
            NEEDLE_AT.y * (DIAL_AT.z / NEEDLE_AT.z) - DIAL_AT.y, 0};
}

// World units per screen pixel at eye-space depth `depth` (negative) for a 768-pixel-high view.
float unitsPerPixel(float depth);
// Points along +x from its pivot at the origin, flat, facing the viewer.
MeshFile makeNeedleMesh();
// A flat ring around dialCentre(), facing the viewer, its face picture laid flat over it.
MeshFile makeDialMesh();
// harita.bmp: ticks every 100 of speed and figures in tenths, which is how the HUD prints speed.
bool makeDialImage(const std::string& boldFontPath, Image* image);
