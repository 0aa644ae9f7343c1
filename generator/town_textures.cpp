// Paints the asphalt and grass pictures (no lettering: the browser makes these two too).
#include "town_textures.h"

#include <algorithm>
#include <cmath>

#include "random_state.h"
#include "town_layout.h"

namespace {

const Colour ASPHALT = {62, 64, 68};
const Colour PAINT = {230, 230, 222};
// Yellow and black: the town keeps clear of the red of the mines.
const Colour KERB_YELLOW = {228, 190, 40};
const Colour KERB_DARK = {44, 44, 46};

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

// Kerb stones, yellow and black in turn every `stone` pixels along the longer side of the rectangle.
void paintKerb(Image* image, int x0, int y0, int x1, int y1, int stone) {
    bool vertical = (y1 - y0) > (x1 - x0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int along = vertical ? y : x;
            image->set(x, y, (along / stone) % 2 ? KERB_YELLOW : KERB_DARK);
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
    // A painted island in the middle: a white ring round yellow hatching, flat paint that cars cross.
    const float mx = x0 + side / 2.0f, my = side / 2.0f, r = side * 0.16f;
    image->fillDisc(mx, my, r, PAINT);
    image->fillDisc(mx, my, r - 4, ASPHALT);
    for (int k = -int(r); k < int(r); k += 9)
        for (int t = 0; t < 4; ++t)
            for (int y = int(my - r); y < int(my + r); ++y) {
                const int x = int(mx) + k + t + (y - int(my));
                if (std::hypot(x + 0.5f - mx, y + 0.5f - my) < r - 6) image->set(x, y, {222, 190, 60});
            }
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

namespace {

const Colour LAWN = {96, 122, 58};
const Colour PAVING = {150, 146, 138};
const Colour GRAVEL = {176, 160, 126};

// A lawn over a rectangle: large soft patches of lighter, darker and drier grass, then blades and grain,
// so that no small pattern repeats.
void paintLawn(Image* image, int x0, int y0, int x1, int y1, uint32_t randomStart) {
    image->fillRect(x0, y0, x1, y1, LAWN);
    RandomState random(randomStart);
    const int w = x1 - x0, h = y1 - y0;
    for (int i = 0; i < 60; ++i) {
        float k = random.unit();
        Colour c = k < 0.4f ? Colour{84, 108, 50} : k < 0.8f ? Colour{110, 134, 66} : Colour{124, 128, 74};
        float cx = x0 + random.unit() * w, cy = y0 + random.unit() * h, r = 14 + random.unit() * 50;
        for (int y = int(cy - r); y < int(cy + r); ++y)
            for (int x = int(cx - r); x < int(cx + r); ++x) {
                if (x < x0 || x >= x1 || y < y0 || y >= y1) continue;
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
                if (d < 1) image->blend(x, y, c, 0.45f * (1 - d * d));
            }
    }
    for (int i = 0; i < w * h / 12; ++i) {
        int x = x0 + int(random.unit() * w), y = y0 + int(random.unit() * h);
        Colour blade = random.signedUnit() > 0 ? Colour{116, 142, 70} : Colour{70, 92, 42};
        image->blend(x, y, blade, 0.5f);
    }
    image->grain(x0, y0, x1, y1, 5.0f, randomStart + 1);
}

// Paving slabs with joints, over a rectangle.
void paintPaving(Image* image, int x0, int y0, int x1, int y1, uint32_t randomStart) {
    image->fillRect(x0, y0, x1, y1, PAVING);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if ((x - x0) % 8 == 0 || (y - y0) % 8 == 0) image->set(x, y, {124, 120, 114});
    image->grain(x0, y0, x1, y1, 6.0f, randomStart);
}

// A flower bed: dark soil with dots of orange, scarlet, yellow and cream flowers. No violet: seen from afar
// it would blur with the orange into the red-over-grey of a mine.
void paintFlowerBed(Image* image, float cx, float cy, float rx, float ry, uint32_t randomStart) {
    RandomState random(randomStart);
    const Colour flowers[4] = {{236, 120, 30}, {222, 64, 24}, {236, 200, 50}, {236, 230, 196}};
    for (int y = int(cy - ry) - 2; y <= int(cy + ry) + 2; ++y)
        for (int x = int(cx - rx) - 2; x <= int(cx + rx) + 2; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            float d = dx * dx + dy * dy;
            if (d > 1.0f) continue;
            image->set(x, y, d > 0.8f ? Colour{182, 176, 164} : Colour{86, 60, 40});  // a stone edge
            if (d < 0.75f && random.unit() < 0.45f) image->set(x, y, flowers[random.next() % 4]);
        }
}

// The pavement round a block design, inside the part that lies under the kerbs.
void paintBorder(Image* image, int x0, int y0, int size, uint32_t randomStart) {
    const int tuck = 11, width = 14;
    paintPaving(image, x0, y0, x0 + size, y0 + tuck + width, randomStart);
    paintPaving(image, x0, y0 + size - tuck - width, x0 + size, y0 + size, randomStart + 1);
    paintPaving(image, x0, y0, x0 + tuck + width, y0 + size, randomStart + 2);
    paintPaving(image, x0 + size - tuck - width, y0, x0 + size, y0 + size, randomStart + 3);
}

void paintPark(Image* image, int x0, int y0, int size) {
    paintLawn(image, x0, y0, x0 + size, y0 + size, 0x9A01u);
    // Gravel paths across and from corner to corner, a round bed in the middle and four small ones.
    const float c = x0 + size / 2.0f, m = y0 + size / 2.0f;
    image->fillRect(x0, int(m) - 9, x0 + size, int(m) + 9, GRAVEL);
    image->fillRect(int(c) - 9, y0, int(c) + 9, y0 + size, GRAVEL);
    for (float t = 0; t < 1; t += 0.002f) {
        image->fillDisc(x0 + t * size, y0 + t * size, 6, GRAVEL);
        image->fillDisc(x0 + t * size, y0 + size - t * size, 6, GRAVEL);
    }
    image->grain(x0, y0, x0 + size, y0 + size, 3.0f, 0x9A02u);
    image->fillDisc(c, m, 70, GRAVEL);
    paintFlowerBed(image, c, m, 52, 52, 0x9A03u);
    for (float dx : {-1.0f, 1.0f})
        for (float dy : {-1.0f, 1.0f})
            paintFlowerBed(image, c + dx * 150, m + dy * 70, 40, 18, 0x9A10u + uint32_t(dx + 2 * dy + 4));
}

void paintCarPark(Image* image, int x0, int y0, int size) {
    paintLawn(image, x0, y0, x0 + size, y0 + size, 0xCA01u);
    // An asphalt lot with two rows of bays either side of an aisle, and trees' worth of lawn round it.
    const int lx0 = x0 + 60, lx1 = x0 + size - 60, ly0 = y0 + 70, ly1 = y0 + size - 70;
    paintAsphalt(image, lx0, ly0, lx1, ly1, 0xCA02u);
    for (int row = 0; row < 2; ++row) {
        const int top = row == 0 ? ly0 + 8 : ly1 - 8 - 64;
        for (int x = lx0 + 10; x <= lx1 - 10; x += 30) image->fillRect(x, top, x + 3, top + 64, PAINT);
        image->fillRect(lx0 + 10, row == 0 ? top + 64 : top - 3, lx1 - 10, row == 0 ? top + 67 : top, PAINT);
    }
    // Arrows painted along the aisle.
    const int my = (ly0 + ly1) / 2;
    for (int x = lx0 + 50; x < lx1 - 50; x += 120) {
        image->fillRect(x, my - 3, x + 30, my + 3, PAINT);
        image->fillPolygon(
            {float(x + 30), float(my - 10), float(x + 46), float(my), float(x + 30), float(my + 10)}, PAINT);
    }
    image->fillRect(x0 + size / 2 - 30, ly1, x0 + size / 2 + 30, y0 + size, {70, 72, 76});  // the way in
}

void paintGardens(Image* image, int x0, int y0, int size) {
    paintLawn(image, x0, y0, x0 + size, y0 + size, 0x6A01u);
    // Beds in rows, a paved square with a painted circle, and a path to it.
    RandomState random(0x6A02u);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            float cx = x0 + 80 + col * 115 + random.signedUnit() * 8, cy = y0 + 90 + row * 80;
            paintFlowerBed(image, cx, cy, 34, 14, 0x6A10u + uint32_t(row * 4 + col));
        }
    const int sx = x0 + size / 2, sy = y0 + size - 130;
    paintPaving(image, sx - 80, sy - 60, sx + 80, sy + 60, 0x6A03u);
    image->fillRing(float(sx), float(sy), 36, 42, PAINT);
    image->fillRect(sx - 10, sy + 60, sx + 10, y0 + size, GRAVEL);
}

}  // namespace

UvRect blockDesignUv(BlockDesign design) {
    const int half = GRASS_PICTURE / 2, x = (design % 2) * half, y = (design / 2) * half;
    return pictureRect(GRASS_PICTURE, GRASS_PICTURE, x + 1, y + 1, x + half - 1, y + half - 1);
}

UvRect countryLawnUv() {
    const int half = GRASS_PICTURE / 2;
    return pictureRect(GRASS_PICTURE, GRASS_PICTURE, 60, 60, half - 60, half - 60);
}

Image makeGrassImage() {
    Image image(GRASS_PICTURE, GRASS_PICTURE, LAWN);
    const int half = GRASS_PICTURE / 2;
    paintLawn(&image, 0, 0, half, half, 0x6A55u);
    paintPark(&image, half, 0, half);
    paintCarPark(&image, 0, half, half);
    paintGardens(&image, half, half, half);
    for (int design = 0; design < BLOCK_DESIGNS; ++design)
        paintBorder(&image, (design % 2) * half, (design / 2) * half, half, 0xB0D0u + uint32_t(design));
    return image;
}
