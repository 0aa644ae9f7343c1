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

// Maps a ground rectangle onto a region of the road picture: x to the right, -z at the region's bottom.
struct GroundFrame {
    Rect ground;
    int x0, y0, x1, y1;  // the region in pixels, top row first
    int px(float x) const {
        return x0 + int(std::lround((x - ground.x0) / (ground.x1 - ground.x0) * (x1 - x0)));
    }
    int py(float z) const {
        return y1 - int(std::lround((z - ground.z0) / (ground.z1 - ground.z0) * (y1 - y0)));
    }
};

void paintStreet(Image* image, int kerb) {
    const int w = ROAD_WIDTH / 2, h = ROAD_HEIGHT;
    // Kerbs, solid edge lines inside them and a dashed centre line.
    paintAsphalt(image, 0, 0, w, h, 11);
    paintKerb(image, 0, 0, kerb, h, 16);
    paintKerb(image, w - kerb, 0, w, h, 16);
    image->fillRect(kerb + 4, 0, kerb + 7, h, PAINT);
    image->fillRect(w - kerb - 7, 0, w - kerb - 4, h, PAINT);
    const int dash = h / 8;  // four dashes per repeat
    for (int y = dash / 2; y < h; y += 2 * dash) image->fillRect(w / 2 - 2, y, w / 2 + 3, y + dash, PAINT);
}

void paintJunction(Image* image, int kerb) {
    // Zebra crossings on its four sides and kerb stones at its corners.
    const int x0 = ROAD_WIDTH / 2, x1 = ROAD_WIDTH, side = x1 - x0;
    paintAsphalt(image, x0, 0, x1, side, 23);
    const int band0 = kerb + 6, band1 = kerb + 30;
    for (int k = kerb + 4; k < side - kerb - 4; k += 16) {
        image->fillRect(x0 + k, band0, x0 + k + 9, band1, PAINT);
        image->fillRect(x0 + k, side - band1, x0 + k + 9, side - band0, PAINT);
        image->fillRect(x0 + band0, k, x0 + band1, k + 9, PAINT);
        image->fillRect(x1 - band1, k, x1 - band0, k + 9, PAINT);
    }
    for (int cx : {x0, x1 - kerb})
        for (int cy : {0, side - kerb}) paintKerb(image, cx, cy, cx + kerb, cy + kerb, 16);
}

void paintPlaza(Image* image) {
    // A border line, a chequered start line and a box for each of the seven cars.
    const GroundFrame f = {START_PLAZA, ROAD_WIDTH / 2, ROAD_HEIGHT / 4, ROAD_WIDTH, ROAD_HEIGHT / 2};
    paintAsphalt(image, f.x0, f.y0, f.x1, f.y1, 37);
    image->fillRect(f.x0 + 3, f.y0 + 3, f.x1 - 3, f.y0 + 6, PAINT);
    image->fillRect(f.x0 + 3, f.y0 + 3, f.x0 + 6, f.y1, PAINT);
    image->fillRect(f.x1 - 6, f.y0 + 3, f.x1 - 3, f.y1, PAINT);
    const int lineTop = f.py(-14), lineBottom = f.py(-30);
    for (int x = f.x0 + 6, k = 0; x < f.x1 - 6; x += 6, ++k)
        for (int row = 0; row < 2; ++row) {
            int y0 = lineTop + row * (lineBottom - lineTop) / 2;
            int y1 = lineTop + (row + 1) * (lineBottom - lineTop) / 2;
            image->fillRect(x, y0, x + 6, y1, (k + row) % 2 ? Colour{20, 20, 20} : PAINT);
        }
    for (int car = 0; car < 7; ++car) {
        float x = 60.0f * car;
        int left = f.px(x - 16), right = f.px(x + 16), front = f.py(0), back = f.py(60);
        image->fillRect(left, front - 2, right + 1, front + 1, PAINT);
        image->fillRect(left, back, left + 2, front + 1, PAINT);
        image->fillRect(right - 1, back, right + 1, front + 1, PAINT);
    }
}

void paintBoulevard(Image* image) {
    // Solid edge lines and dashed lines between its four lanes, running along z.
    const GroundFrame f = {START_BOULEVARD, ROAD_WIDTH / 2, ROAD_HEIGHT / 2, ROAD_WIDTH, ROAD_HEIGHT};
    paintAsphalt(image, f.x0, f.y0, f.x1, f.y1, 41);
    image->fillRect(f.x0 + 3, f.y0, f.x0 + 6, f.y1, PAINT);
    image->fillRect(f.x1 - 6, f.y0, f.x1 - 3, f.y1, PAINT);
    const float width = START_BOULEVARD.x1 - START_BOULEVARD.x0;
    for (int lane = 1; lane < 4; ++lane) {
        int x = f.px(START_BOULEVARD.x0 + width * lane / 4);
        for (int y = f.y0 + 16; y < f.y1; y += 64) image->fillRect(x - 1, y, x + 2, y + 32, PAINT);
    }
}

}  // namespace

Image makeRoadImage() {
    Image image(ROAD_WIDTH, ROAD_HEIGHT);
    // The same scale across the street and in the junction: a street's width is half the picture.
    const int kerb = int(std::lround(KERB_WIDTH * (ROAD_WIDTH / 2) / STREET_WIDTH));
    paintStreet(&image, kerb);
    paintJunction(&image, kerb);
    paintPlaza(&image);
    paintBoulevard(&image);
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
