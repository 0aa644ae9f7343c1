// Building the glyphs and printing text with them.
#include "assets/bitmap_font.h"

#include <cstring>

BitmapFont bitmapFont;

namespace {

struct Scale {
    float x, y, z;
};

Scale scaleOf(TextStyle style, float extraScale) {
    float e = extraScale;
    if (e > 0.8f) {
        e = 0.8f;
    } else if (e < -0.5f) {
        e = -0.5f;
    }
    switch (style) {
        case 0:
            return {0.9f + e, 0.9f + e, 0.9f + e};
        case 1:
            return {1.8f - e, 1.8f - e, 1.8f - e};
        case 4:
            return {1, 0.5f + e, 0.5f + e};
        default:
            return {1, 1, 1};
    }
}

// The glyph's cell in the font picture, as build gives it to the glyph.
void cellOf(uint8_t c, float* s0, float* s1, float* tBottom, float* tTop) {
    *s0 = float(c % 16) / 16;
    *s1 = *s0 + 1.0f / 16;
    *tTop = 1 - float(c / 16) / 16;
    *tBottom = *tTop - 1.0f / 16;
}

}  // namespace

void BitmapFont::build() {
    float positions[256 * 8];
    float texCoords[256 * 8];
    for (int c = 0; c < 256; ++c) {
        float s0, s1, tBottom, tTop;
        // The font picture is a 16 by 16 grid, code c at column c % 16 and row c / 16 from the
        // top; 'A' (65) takes s 0.0625 to 0.125 and t 0.6875 to 0.75.
        cellOf(uint8_t(c), &s0, &s1, &tBottom, &tTop);
        // Corners run bottom-left, bottom-right, top-right, top-left, matching the cell's t order
        // so glyphs stand upright.
        const float corners[8] = {0, 0, GLYPH_SIZE, 0, GLYPH_SIZE, GLYPH_SIZE, 0, GLYPH_SIZE};
        const float cell[8] = {s0, tBottom, s1, tBottom, s1, tTop, s0, tTop};
        std::memcpy(positions + 8 * c, corners, sizeof corners);
        std::memcpy(texCoords + 8 * c, cell, sizeof cell);
    }
    // All 256 codes are built in code order, so drawText can index the glyphs by byte.
    glyphs = renderBuildGlyphs(positions, texCoords, GLYPH_ADVANCE);
}

void BitmapFont::print(int32_t windowHeight, float x, float y, TextStyle style, float extraScale,
                       const char* text) {
    // y counts from the top of the window and is flipped for drawing; at or below the bottom edge
    // nothing is drawn.
    if (!(y < float(windowHeight))) return;
    renderBindTexture(fontTexture);
    renderColour(1, 1, 1, 1);
    const Scale scale = scaleOf(style, extraScale);
    drawText(x, float(windowHeight) - y, scale.x, scale.y, scale.z, text);
}

void BitmapFont::printArray(int32_t windowHeight, float x, float y, TextStyle style, float extraScale,
                            const char* text) {
    if (!(y < float(windowHeight))) return;
    renderBindTexture(fontTexture);
    renderColour(1, 1, 1, 1);
    // The texture and colour are already set even when text is null.
    if (!text) return;
    const Scale scale = scaleOf(style, extraScale);
    // strnlen holds the length to TEXT_CAPACITY, which bounds the arrays below.
    const size_t length = strnlen(text, TEXT_CAPACITY);
    // Four corners a glyph, in the order and at the pen positions of the built glyphs.
    float positions[TEXT_CAPACITY * 8];
    float texCoords[TEXT_CAPACITY * 8];
    for (size_t i = 0; i < length; ++i) {
        float s0, s1, tBottom, tTop;
        cellOf(uint8_t(text[i]), &s0, &s1, &tBottom, &tTop);
        // Each glyph sits GLYPH_ADVANCE further along, the spacing build gave, and the whole line
        // goes in one draw of four corners a glyph.
        const float pen = GLYPH_ADVANCE * float(i);
        const float corners[8] = {pen, 0, pen + GLYPH_SIZE, 0, pen + GLYPH_SIZE, GLYPH_SIZE, pen, GLYPH_SIZE};
        const float cell[8] = {s0, tBottom, s1, tBottom, s1, tTop, s0, tTop};
        std::memcpy(positions + 8 * i, corners, sizeof corners);
        std::memcpy(texCoords + 8 * i, cell, sizeof cell);
    }
    const TextPlacement at = {x, float(windowHeight) - y, scale.x, scale.y, scale.z};
    renderDrawTextQuads(at, positions, texCoords, int32_t(4 * length));
}

void BitmapFont::drawText(float x, float y, float scaleX, float scaleY, float scaleZ, const char* text) {
    if (!text) return;
    // Printed as bytes, never as a format: a player's name may hold a percent sign.
    size_t length = strnlen(text, TEXT_CAPACITY);
    const TextPlacement at = {x, y, scaleX, scaleY, scaleZ};
    renderDrawGlyphs(glyphs, at, text, int32_t(length));
}
