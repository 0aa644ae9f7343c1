// The taxi's pictures: seven liveries of the body atlas, and the lamp lens.
#pragma once

#include <string>

#include "image.h"

constexpr int LIVERY_COUNT = 7;  // 0 is the player's classic yellow, 1 to 6 the opponents'

// `boldFontPath`: the font of the roof sign's lettering.
bool makeTaxiImage(int livery, const std::string& boldFontPath, Image* image);
// stop.bmp: a red lens, drawn opaque as an unlit lamp and added as a glow when lit.
Image makeLampImage();
