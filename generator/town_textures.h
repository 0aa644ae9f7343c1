// The town's pictures: asphalt with its markings, grass, and the logo banner.
#pragma once

#include <string>

#include "image.h"
#include "vec3.h"

// yol.bmp, 512 by 1024: the left half is a street's cross-section, kerb to kerb, repeating along t
// every ROAD_REPEAT units; the right half holds, from the top, a junction square, the start plaza
// and the boulevard. Each region's bottom edge (t lowest) is its -z side.
constexpr int ROAD_WIDTH = 512, ROAD_HEIGHT = 1024;
constexpr float ROAD_REPEAT = 560;
constexpr UvRect ROAD_STREET_UV = {0.0f, 0.0f, 0.5f, 1.0f};
constexpr UvRect ROAD_JUNCTION_UV = {0.5f, 0.75f, 1.0f, 1.0f};
constexpr UvRect ROAD_PLAZA_UV = {0.5f, 0.5f, 1.0f, 0.75f};
constexpr UvRect ROAD_BOULEVARD_UV = {0.5f, 0.0f, 1.0f, 0.5f};
// cim.bmp repeats every GRASS_REPEAT units.
constexpr float GRASS_REPEAT = 256;
// logo.bmp: the banner on top, plain metal for the gantry below.
constexpr int LOGO_WIDTH = 512, LOGO_HEIGHT = 128;
constexpr UvRect LOGO_BANNER_UV = {0.0f, 0.25f, 1.0f, 1.0f};
constexpr UvRect LOGO_METAL_UV = {0.02f, 0.02f, 0.98f, 0.2f};

Image makeRoadImage();
Image makeGrassImage();
// `boldFontPath`: the TrueType font the game's name is lettered in.
bool makeLogoImage(const std::string& boldFontPath, Image* image);
