// The bitmap font: 256 glyphs over one 16 by 16 cell image, and text output in the overlay.
#pragma once

#include <cstdint>

#include "assets/texture_loader.h"
#include "render/render.h"

// Selects the scale of a text (see BitmapFont::print); the screens use 3 (scale 1) and 1 (scale 1.8).
using TextStyle = int32_t;

constexpr float GLYPH_SIZE = 16;        // side of a glyph quad, in pixels at scale 1
constexpr float GLYPH_ADVANCE = 10;     // pen movement after each glyph
constexpr int32_t TEXT_CAPACITY = 255;  // longest text printed; longer ones are cut

class BitmapFont {
public:
    // Builds the 256 glyphs into the render back end; needs the GL context. Once, at start-up.
    void build();
    // Prints `text` literally with its left end at x and the lower edge of its glyphs at y (window
    // pixels from the top-left corner). Inside the overlay projection only.
    void print(int32_t windowHeight, float x, float y, TextStyle style, float extraScale, const char* text);
    // The drawing step of print, at an overlay position (bottom-up) with the three scale factors.
    void drawText(float x, float y, float scaleX, float scaleY, float scaleZ, const char* text);
    // Prints like print, pixel for pixel, but sends the whole line as one array of quads: for text drawn
    // every frame, where a call per glyph costs the game thread more than the glyphs.
    void printArray(int32_t windowHeight, float x, float y, TextStyle style, float extraScale,
                    const char* text);

    GlyphSetHandle glyphs;  // the 256 glyphs; byte c draws glyph c
    TextureId fontTexture;  // doku/font.bmp, loaded by start-up right after build
};

// The game's one font; zero until startUp builds it and loads its image, never reset.
extern BitmapFont bitmapFont;
