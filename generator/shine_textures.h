// Sphere-mapped pictures: the glass reflection, the guide arrow's sheen and the marker's glow.
#pragma once

#include "image.h"

Image makeShineImage();   // spec.bmp: sky above, dark ground below, a bright highlight
Image makeArrowImage();   // yon.bmp: a bright sheen; the game tints it green
Image makeMarkerImage();  // topla.bmp: glowing rings; the marker adds it, the mines tint it red
