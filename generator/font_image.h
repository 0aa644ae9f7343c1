// The bitmap font picture: 256 code page 1254 glyphs in a 16 by 16 grid, light on black.
#pragma once

#include <string>

#include "image.h"

constexpr int FONT_CELL_PIXELS = 16;  // the game draws a cell as a 16-unit square and advances 10

// The Unicode character of a code page 1254 byte; 0 for control codes and unassigned bytes.
char32_t unicodeOfCp1254(unsigned char byte);
// Renders the grid from the TrueType font at `fontPath`; false when the font cannot be read.
bool makeFontImage(const std::string& fontPath, Image* image);
