// Textured rectangles of the 2D screens and the masked mouse cursor.
#pragma once

#include <cstdint>

#include "shell/gl_window.h"

constexpr int32_t CURSOR_SIZE = 40;  // the cursor square's side, in pixels

// Pointer position (window pixels, y from the top) read by the last drawMouseCursor; the buttons
// test it. 0 at program start, written only by drawMouseCursor, never reset.
extern int32_t cursorX;
extern int32_t cursorY;

// Stretches `texture` upright over the rectangle whose top-left corner is (x, y), in window pixels
// from the top-left corner. Overlay projection only; changes nothing but the bound texture.
void drawScreenQuad(TextureId texture, int32_t windowHeight, float x, float y, float width, float height);

// Reads the pointer into cursorX/cursorY and draws the cursor there: the mask multiplied into the
// screen, then the image added. Last thing a 2D screen draws; leaves blending off.
void drawMouseCursor();
