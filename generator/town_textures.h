// The town's pictures: asphalt with its markings, the block designs, and the atlas beyond the fence.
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
// cim.bmp, 1024 by 1024: four block designs of 512 by 512, each laid once over a whole block between
// the streets (tucked GRASS_TUCK under the kerbs), so no pattern repeats across the town. Each has a
// pavement round its edge. The country beyond the town uses the middle of the plain lawn.
constexpr int GRASS_PICTURE = 1024;
constexpr float GRASS_TUCK = 12.0f;
enum BlockDesign { BLOCK_LAWN, BLOCK_PARK, BLOCK_CAR_PARK, BLOCK_GARDENS, BLOCK_DESIGNS };
UvRect blockDesignUv(BlockDesign design);
UvRect countryLawnUv();

// logo.bmp, 1024 by 1024, the atlas of everything beyond the fence: building fronts, roofs, shop
// signs, the trees, the hills and the game's banner. Rectangles in pixels, top row first.
constexpr int LOGO_PICTURE = 1024;
struct LogoRect {
    int x0, y0, x1, y1;
    // Kept a pixel inside, so the mipmaps do not bleed in the neighbours.
    UvRect uv() const { return pictureRect(LOGO_PICTURE, LOGO_PICTURE, x0 + 1, y0 + 1, x1 - 1, y1 - 1); }
};
// Four styles of building front, each four bays wide and FACADE_FLOORS floors high, ground floor at the
// bottom with its doors; a building of n floors shows the bottom n of them.
constexpr int FACADE_STYLES = 4, FACADE_FLOORS = 8;
constexpr int FACADE_WIDTH = 128, FACADE_HEIGHT = 512;
constexpr LogoRect facadeRect(int style) {
    return {style * FACADE_WIDTH, 0, (style + 1) * FACADE_WIDTH, FACADE_HEIGHT};
}
constexpr LogoRect ROOF_RECT = {512, 0, 640, 128};
constexpr LogoRect TREE_RECT = {640, 0, 768, 128};
constexpr LogoRect HILL_RECT = {512, 128, 1024, 384};
// The shop signs, each 512 by 64, lettered in code page 1254.
enum ShopSign { SIGN_BAKKAL, SIGN_ECZANE, SIGN_TAKSI_DURAGI, SIGN_KIRAATHANE, SHOP_SIGNS };
constexpr LogoRect shopSignRect(ShopSign sign) {
    return {512, 384 + 64 * int(sign), 1024, 448 + 64 * int(sign)};
}
constexpr LogoRect BANNER_RECT = {0, 512, 512, 640};

Image makeRoadImage();
Image makeGrassImage();
// `boldFontPath`: the TrueType font the game's name and the shop signs are lettered in.
bool makeLogoImage(const std::string& boldFontPath, Image* image);
