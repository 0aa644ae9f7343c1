// Sphere-mapped pictures: the glass reflection, the guide arrow's sheen and the marker's glow.
#pragma once

#include "image.h"

Image makeShineImage();  // spec.bmp: sky above, dark ground below, a bright highlight
Image makeArrowImage();  // yon.bmp: a bright sheen; the game tints it green
// topla.bmp: grey glowing rings; the marker adds it, the mines tint it red. Between these heights of the
// disc (-1 at the bottom to 1 at the top) it is dark grey.
constexpr float MARKER_DARK_BAND_LOW = -0.34f, MARKER_DARK_BAND_HIGH = 0.03f;
constexpr float MARKER_BODY_GREY = 58;
Image makeMarkerImage();
