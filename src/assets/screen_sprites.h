// Textured rectangles of the 2D screens and the masked mouse cursor.
#pragma once

#include <cstdint>

#include "assets/texture_loader.h"

constexpr int32_t CURSOR_SIZE = 40;  // the cursor square's side, in pixels

// Stretches `texture` upright over the rectangle whose top-left corner is (x, y), in window pixels
// from the top-left corner. Overlay projection only; changes nothing but the bound texture.
void drawScreenQuad(TextureId texture, int32_t windowHeight, float x, float y, float width, float height);

// Draws the cursor with its hot spot (top-left corner) at (x, y), window pixels from the top-left: the
// mask multiplied into the screen, then the image added. Leaves blending off.
void drawMouseCursor(int32_t x, int32_t y, int32_t windowHeight);
