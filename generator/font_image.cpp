// Renders the game's font picture from a monospaced TrueType font.
#include "font_image.h"

#include <cmath>

#include "glyph_renderer.h"

namespace {

// Bytes 0x80 to 0x9F of code page 1254; 0 where the code page assigns nothing.
const char32_t HIGH_CONTROLS[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0,      0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178,
};

}  // namespace

char32_t unicodeOfCp1254(unsigned char byte) {
    if (byte < 0x20 || byte == 0x7F) return 0;
    if (byte < 0x80) return byte;
    if (byte < 0xA0) return HIGH_CONTROLS[byte - 0x80];
    // Latin-1 above 0xA0, except the six Turkish letters.
    switch (byte) {
        case 0xD0:
            return 0x011E;  // G breve
        case 0xDD:
            return 0x0130;  // I with dot
        case 0xDE:
            return 0x015E;  // S cedilla
        case 0xF0:
            return 0x011F;  // g breve
        case 0xFD:
            return 0x0131;  // dotless i
        case 0xFE:
            return 0x015F;  // s cedilla
        default:
            return byte;
    }
}

bool makeFontImage(const std::string& fontPath, Image* image) {
    GlyphRenderer renderer(fontPath);
    if (!renderer.ok()) return false;
    const int cell = FONT_CELL_PIXELS;
    *image = Image(cell * 16, cell * 16, {0, 0, 0});
    // One texel per screen pixel at the screens' text size, with the font's hinting: crisp rather than
    // blurred down from a larger picture. The game advances 10 of a cell's 16 units, so a glyph must
    // fit the left 10 pixels; a 13-pixel em of a monospaced font advances 7.8 and leaves room for the
    // accents above capitals.
    renderer.setPixelSize(13);
    const float baseline = 12;  // room below for descenders and cedillas
    for (int code = 0; code < 256; ++code) {
        char32_t unicode = unicodeOfCp1254(static_cast<unsigned char>(code));
        if (unicode == 0 || unicode == 0x20 || unicode == 0xA0) continue;
        // Drawn in a cell of its own, so a tall accent cannot spill into the neighbouring cells.
        Image glyph(cell, cell, {0, 0, 0});
        renderer.drawChar(&glyph, unicode, 1, baseline, {255, 255, 255});
        image->paste(glyph, (code % 16) * cell, (code / 16) * cell);
    }
    return true;
}
