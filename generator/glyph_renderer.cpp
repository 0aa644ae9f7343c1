// FreeType glyph rendering into Image.
#include "glyph_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

// When FreeType fails to start, library_ is reset to null so the destructor skips it, and face_
// stays null so ok() reports false and every drawing call returns at once; face index 0 opens the
// first face in the file.
GlyphRenderer::GlyphRenderer(const std::string& path) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return;
    }
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) face_ = nullptr;
}

// The face is released before the library that created it.
GlyphRenderer::~GlyphRenderer() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

void GlyphRenderer::setPixelSize(int pixels) {
    if (face_) FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixels));
}

bool GlyphRenderer::hasGlyph(char32_t code) {
    return face_ && FT_Get_Char_Index(face_, FT_ULong(code)) != 0;
}

float GlyphRenderer::drawChar(Image* image, char32_t code, float penX, float baselineY, Colour c) {
    if (!face_) return 0;
    FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(code));
    // Index 0 is FreeType's missing-glyph index; returning a zero advance leaves the pen where it
    // was.
    if (index == 0) return 0;
    // Whole-pixel pen positions keep the rasterisation free of sub-pixel shifts.
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER) != 0) return 0;
    FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    int left = int(std::lround(penX)) + slot->bitmap_left;
    // bitmap_left and bitmap_top place the bitmap's top-left corner relative to the pen; top
    // subtracts because Image rows grow downward.
    int top = int(std::lround(baselineY)) - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned col = 0; col < bitmap.width; ++col) {
            // The row stride is the bitmap's pitch, not its width; 8-bit coverage 0 to 255 becomes
            // an alpha of 0 to 1.
            float coverage = bitmap.buffer[row * bitmap.pitch + col] / 255.0f;
            // With a null image the glyph is still loaded, so the call only measures its advance;
            // textWidth relies on this.
            if (image) image->blend(left + int(col), top + int(row), c, coverage);
        }
    // The advance is in 26.6 fixed point: for example 640 becomes 10 pixels.
    return float(slot->advance.x) / 64.0f;
}

float GlyphRenderer::textWidth(const std::string& text) {
    float width = 0;
    // Each byte is taken as the code point itself, so bytes above 127 are looked up as the Unicode
    // characters of the same number.
    for (unsigned char ch : text) width += drawChar(nullptr, ch, 0, 0, {});
    return width;
}

void GlyphRenderer::drawText(Image* image, const std::string& text, float penX, float baselineY, Colour c) {
    for (unsigned char ch : text) penX += drawChar(image, ch, penX, baselineY, c);
}

void GlyphRenderer::drawCentred(Image* image, const std::string& text, float centreX, float baselineY,
                                Colour c) {
    // The start is rounded to a whole pixel: a centre of 100 and a width of 37 give 81.5, drawn
    // from 82.
    drawText(image, text, std::round(centreX - textWidth(text) / 2), baselineY, c);
}
