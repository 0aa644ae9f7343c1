// Paints the asphalt, grass and logo pictures.
#include "town_textures.h"

#include <algorithm>
#include <cmath>

#include "glyph_renderer.h"
#include "random_state.h"
#include "town_layout.h"

namespace {

const Colour ASPHALT = {62, 64, 68};
const Colour PAINT = {230, 230, 222};
const Colour KERB_RED = {180, 40, 35};
const Colour KERB_WHITE = {225, 225, 220};

// Asphalt with grain and a few darker patches, over a rectangle of the picture.
void paintAsphalt(Image* image, int x0, int y0, int x1, int y1, uint32_t randomStart) {
    image->fillRect(x0, y0, x1, y1, ASPHALT);
    RandomState random(randomStart);
    for (int i = 0; i < 14; ++i) {
        float cx = x0 + random.unit() * (x1 - x0), cy = y0 + random.unit() * (y1 - y0);
        image->fillDisc(cx, cy, 6 + random.unit() * 16, {54, 55, 59});
    }
    image->grain(x0, y0, x1, y1, 7.0f, randomStart + 1);
}

// Kerb stones, red and white in turn every `stone` pixels along the longer side of the rectangle.
void paintKerb(Image* image, int x0, int y0, int x1, int y1, int stone) {
    bool vertical = (y1 - y0) > (x1 - x0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int along = vertical ? y : x;
            image->set(x, y, (along / stone) % 2 ? KERB_RED : KERB_WHITE);
        }
}

}  // namespace

Image makeRoadImage() {
    const int size = ROAD_PICTURE, half = size / 2;
    Image image(size, size);
    const float perUnit = half / STREET_WIDTH;  // pixels per world unit, the same in all three regions
    const int kerb = int(std::lround(KERB_WIDTH * perUnit));

    // The street: kerbs, solid edge lines inside them and a dashed centre line.
    paintAsphalt(&image, 0, 0, half, size, 11);
    paintKerb(&image, 0, 0, kerb, size, 16);
    paintKerb(&image, half - kerb, 0, half, size, 16);
    image.fillRect(kerb + 4, 0, kerb + 7, size, PAINT);
    image.fillRect(half - kerb - 7, 0, half - kerb - 4, size, PAINT);
    const int dash = size / 4;  // two dashes per repeat
    for (int y = dash / 2; y < size; y += 2 * dash)
        image.fillRect(half / 2 - 2, y, half / 2 + 3, y + dash, PAINT);

    // The junction: zebra crossings on its four sides and kerb stones at its corners.
    paintAsphalt(&image, half, 0, size, half, 23);
    const int band0 = kerb + 6, band1 = kerb + 30;
    for (int k = kerb + 4; k < half - kerb - 4; k += 16) {
        image.fillRect(half + k, band0, half + k + 9, band1, PAINT);
        image.fillRect(half + k, half - band1, half + k + 9, half - band0, PAINT);
        image.fillRect(half + band0, k, half + band1, k + 9, PAINT);
        image.fillRect(size - band1, k, size - band0, k + 9, PAINT);
    }
    for (int cx : {half, size - kerb})
        for (int cy : {0, half - kerb}) paintKerb(&image, cx, cy, cx + kerb, cy + kerb, 16);

    // The start plaza: a border line, a chequered start line and a box for each of the seven cars.
    paintAsphalt(&image, half, half, size, size, 37);
    const Rect& p = START_PLAZA;
    auto px = [&](float x) { return half + int(std::lround((x - p.x0) / (p.x1 - p.x0) * half)); };
    // Plaza rows run from z0 at the picture's bottom edge (t = 0) to z1 at the middle (t = 0.5).
    auto py = [&](float z) { return size - int(std::lround((z - p.z0) / (p.z1 - p.z0) * half)); };
    image.fillRect(half + 3, half + 3, size - 3, half + 6, PAINT);
    image.fillRect(half + 3, size - 6, size - 3, size - 3, PAINT);
    image.fillRect(half + 3, half + 3, half + 6, size - 3, PAINT);
    image.fillRect(size - 6, half + 3, size - 3, size - 3, PAINT);
    const int lineTop = py(-14), lineBottom = py(-30);
    for (int x = half + 6, k = 0; x < size - 6; x += 6, ++k)
        for (int row = 0; row < 2; ++row) {
            int y0 = lineTop + row * (lineBottom - lineTop) / 2,
                y1 = lineTop + (row + 1) * (lineBottom - lineTop) / 2;
            image.fillRect(x, y0, x + 6, y1, (k + row) % 2 ? Colour{20, 20, 20} : PAINT);
        }
    for (int car = 0; car < 7; ++car) {
        float x = 60.0f * car;
        int left = px(x - 16), right = px(x + 16), front = py(0), back = py(60);
        image.fillRect(left, front - 2, right + 1, front + 1, PAINT);
        image.fillRect(left, back, left + 2, front + 1, PAINT);
        image.fillRect(right - 1, back, right + 1, front + 1, PAINT);
    }
    return image;
}

Image makeGrassImage() {
    const int size = 256;
    Image image(size, size, {70, 125, 50});
    RandomState random(0x6A55u);
    // Patches of lighter and darker grass, then blades.
    for (int i = 0; i < 40; ++i) {
        Colour c = random.unit() < 0.5f ? Colour{62, 112, 44} : Colour{82, 138, 58};
        float cx = random.unit() * size, cy = random.unit() * size, r = 10 + random.unit() * 26;
        // Drawn at the wrapped places too, so the picture tiles without seams.
        for (int dx : {-size, 0, size})
            for (int dy : {-size, 0, size}) image.fillDisc(cx + dx, cy + dy, r, c);
    }
    for (int i = 0; i < 2600; ++i) {
        int x = int(random.unit() * size), y = int(random.unit() * size);
        float k = random.signedUnit();
        Colour blade = k > 0 ? Colour{95, 160, 70} : Colour{45, 90, 35};
        image.blend(x, y, blade, 0.7f);
        image.blend(x, (y + 1) % size, blade, 0.4f);
    }
    image.grain(0, 0, size, size, 6.0f, 0x6A56u);
    return image;
}

bool makeLogoImage(const std::string& boldFontPath, Image* image) {
    GlyphRenderer renderer(boldFontPath);
    if (!renderer.ok()) return false;
    *image = Image(LOGO_WIDTH, LOGO_HEIGHT, {24, 24, 32});
    const int bannerHeight = 96;
    // Chequered borders along the banner's top and bottom.
    for (int x = 0; x < LOGO_WIDTH; x += 8)
        for (int row = 0; row < 2; ++row) {
            Colour c = ((x / 8) + row) % 2 ? Colour{240, 240, 240} : Colour{15, 15, 15};
            image->fillRect(x, row * 6, x + 8, row * 6 + 6, c);
            image->fillRect(x, bannerHeight - 12 + row * 6, x + 8, bannerHeight - 6 + row * 6, c);
        }
    renderer.setPixelSize(66);
    const std::string name = "ZARVOLA";
    const float baseline = 74;
    renderer.drawCentred(image, name, LOGO_WIDTH / 2.0f + 3, baseline + 3, {140, 30, 10});
    renderer.drawCentred(image, name, LOGO_WIDTH / 2.0f, baseline, {255, 204, 24});
    // Brushed metal for the gantry's legs and beam.
    for (int y = bannerHeight; y < LOGO_HEIGHT; ++y) {
        float k = float(y - bannerHeight) / (LOGO_HEIGHT - bannerHeight);
        image->fillRect(0, y, LOGO_WIDTH, y + 1, mix({175, 178, 185}, {120, 122, 130}, k));
    }
    image->grain(0, bannerHeight, LOGO_WIDTH, LOGO_HEIGHT, 5.0f, 0x1060u);
    return true;
}
