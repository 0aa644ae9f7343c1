// Draws text from a TrueType font into generated pictures, through FreeType.
#pragma once

#include <string>

#include "image.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

class GlyphRenderer {
public:
    // Opens the font at `path`; ok() tells whether that worked.
    explicit GlyphRenderer(const std::string& path);
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    bool ok() const { return face_ != nullptr; }
    void setPixelSize(int pixels);
    // Draws one character with its pen at (penX, baselineY), blending `c` by the glyph's coverage.
    // Returns the pen advance in pixels (0 when the font has no such glyph).
    float drawChar(Image* image, char32_t code, float penX, float baselineY, Colour c);
    // Width of an ASCII text in pixels at the current size.
    float textWidth(const std::string& text);
    // Draws an ASCII text with its left end at penX.
    void drawText(Image* image, const std::string& text, float penX, float baselineY, Colour c);
    // Draws an ASCII text centred on centreX.
    void drawCentred(Image* image, const std::string& text, float centreX, float baselineY, Colour c);
    bool hasGlyph(char32_t code);

private:
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
};
