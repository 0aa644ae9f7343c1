// Paints the body atlas of each livery and the lamp lens.
#include "taxi_textures.h"

#include <cmath>

#include "glyph_renderer.h"
#include "taxi_shape.h"

namespace {

struct Livery {
    Colour body;
    Colour stripe;
    bool chequered;  // the classic taxi's black and white band
    Colour letters;  // the glow of the roof sign
};

const Livery LIVERIES[LIVERY_COUNT] = {
    {{250, 196, 18}, {20, 20, 20}, true, {255, 235, 150}},      // classic yellow
    {{214, 62, 18}, {245, 245, 245}, false, {255, 214, 150}},   // vermilion, apart from the mines' red
    {{30, 80, 200}, {250, 160, 30}, false, {190, 215, 255}},    // blue
    {{30, 140, 60}, {240, 230, 60}, false, {200, 255, 200}},    // green
    {{235, 235, 232}, {40, 90, 200}, false, {220, 230, 255}},   // white
    {{34, 34, 38}, {250, 196, 18}, true, {255, 220, 120}},      // black
    {{120, 50, 170}, {200, 200, 210}, false, {235, 200, 255}},  // purple
};

// Dark glass, no bluer than it is green: blurred with a red body it must not turn a mine's pink.
const Colour GLASS = {24, 29, 29};
const Colour RUBBER = {28, 28, 30};

// Maps body coordinates to pixels of an atlas rectangle.
struct Frame {
    AtlasRect rect;
    float u0, u1, v0, v1;  // the body coordinates at the rectangle's left, right, bottom and top
    float px(float u) const { return rect.x0 + (u - u0) / (u1 - u0) * (rect.x1 - rect.x0); }
    float py(float v) const { return rect.y1 - (v - v0) / (v1 - v0) * (rect.y1 - rect.y0); }
};

void fill(Image* image, const AtlasRect& r, Colour c) {
    image->fillRect(r.x0, r.y0, r.x1, r.y1, c);
}

// A soft top-to-bottom shading: paint catches the sky on top.
void shade(Image* image, const AtlasRect& r, float top, float bottom) {
    for (int y = r.y0; y < r.y1; ++y) {
        float k = top + (bottom - top) * float(y - r.y0) / float(r.y1 - r.y0);
        for (int x = r.x0; x < r.x1; ++x) image->set(x, y, scaled(image->get(x, y), k));
    }
}

void paintSide(Image* image, const Livery& livery) {
    const Frame f = {ATLAS_SIDE, BODY_FRONT_Z, BODY_REAR_Z, UNDERSIDE_Y, BELT_Y};
    fill(image, ATLAS_SIDE, livery.body);
    shade(image, ATLAS_SIDE, 1.08f, 0.8f);
    // The band along the doors.
    const float bandLow = -5.2f, bandHigh = -3.8f;
    if (livery.chequered) {
        const float square = (bandHigh - bandLow) / 2;
        int n = 0;
        for (float z = BODY_FRONT_Z + 2; z < BODY_REAR_Z - 2; z += square * 1.6f, ++n)
            for (int row = 0; row < 2; ++row) {
                Colour c = (n + row) % 2 ? livery.stripe : Colour{240, 240, 236};
                image->fillRect(int(f.px(z)), int(f.py(bandLow + (row + 1) * square)),
                                int(f.px(z + square * 1.6f)), int(f.py(bandLow + row * square)), c);
            }
    } else {
        image->fillRect(0, int(f.py(bandHigh)), ATLAS_SIDE.x1, int(f.py(bandLow)), livery.stripe);
    }
    // Sill, door seams and handles.
    image->fillRect(0, int(f.py(-7.6f)), ATLAS_SIDE.x1, ATLAS_SIDE.y1, scaled(livery.body, 0.45f));
    const Colour seam = scaled(livery.body, 0.35f);
    for (float z : {CABIN_BASE_FRONT_Z + 0.3f, B_PILLAR_FRONT_Z + 0.7f, CABIN_BASE_REAR_Z - 2.0f})
        image->fillRect(int(f.px(z)), int(f.py(BELT_Y)), int(f.px(z)) + 2, int(f.py(-7.4f)), seam);
    for (float z : {B_PILLAR_FRONT_Z - 2.2f, CABIN_BASE_REAR_Z - 4.5f})
        image->fillRect(int(f.px(z)), int(f.py(-2.2f)), int(f.px(z + 1.4f)), int(f.py(-2.7f)), seam);
    // Corner lamps at both ends.
    image->fillRect(0, int(f.py(-2.0f)), int(f.px(BODY_FRONT_Z + 1.2f)), int(f.py(-3.6f)), {255, 170, 40});
    image->fillRect(int(f.px(BODY_REAR_Z - 1.0f)), int(f.py(-2.2f)), ATLAS_SIDE.x1, int(f.py(-4.2f)),
                    {170, 20, 15});
}

void paintCabinSide(Image* image, const Livery& livery) {
    const Frame f = {ATLAS_CABIN_SIDE, CABIN_BASE_FRONT_Z, CABIN_BASE_REAR_Z, BELT_Y, ROOF_Y};
    fill(image, ATLAS_CABIN_SIDE, livery.body);
    shade(image, ATLAS_CABIN_SIDE, 1.1f, 0.9f);
    // Dark glass where the panes of the glass mesh lie, a little larger so no body colour peeks out.
    const float low = BELT_Y + WINDOW_SILL - 0.15f, high = ROOF_Y - WINDOW_HEADER + 0.15f;
    auto pane = [&](float frontLow, float rearLow, float rearHigh, float frontHigh) {
        image->fillPolygon({f.px(frontLow), f.py(low), f.px(rearLow), f.py(low), f.px(rearHigh), f.py(high),
                            f.px(frontHigh), f.py(high)},
                           GLASS);
    };
    pane(aPillarZ(low) + A_PILLAR_WIDTH - 0.15f, B_PILLAR_FRONT_Z + 0.15f, B_PILLAR_FRONT_Z + 0.15f,
         aPillarZ(high) + A_PILLAR_WIDTH - 0.15f);
    pane(B_PILLAR_REAR_Z - 0.15f, cPillarZ(low) - C_PILLAR_WIDTH + 0.15f,
         cPillarZ(high) - C_PILLAR_WIDTH + 0.15f, B_PILLAR_REAR_Z - 0.15f);
    // The pillars in black, like window rubbers, for a cleaner line.
    image->fillRect(int(f.px(B_PILLAR_FRONT_Z + 0.15f)), int(f.py(high)), int(f.px(B_PILLAR_REAR_Z - 0.15f)),
                    int(f.py(low)), {30, 30, 32});
}

void paintTop(Image* image, const Livery& livery) {
    fill(image, ATLAS_TOP, scaled(livery.body, 1.05f));
    image->grain(ATLAS_TOP.x0, ATLAS_TOP.y0, ATLAS_TOP.x1, ATLAS_TOP.y1, 3.0f, 0x7031u);
    // A bonnet crease down the middle.
    int mid = (ATLAS_TOP.x0 + ATLAS_TOP.x1) / 2;
    image->fillRect(mid - 1, ATLAS_TOP.y0, mid + 1, ATLAS_TOP.y1, scaled(livery.body, 0.85f));
}

void paintFront(Image* image, const Livery& livery) {
    const AtlasRect& r = ATLAS_FRONT;
    fill(image, r, livery.body);
    shade(image, r, 1.05f, 0.85f);
    const int w = r.x1 - r.x0, h = r.y1 - r.y0;
    // Grille, headlamps, bumper: the picture's left is the car's right side.
    image->fillRect(r.x0 + w * 30 / 100, r.y0 + h * 25 / 100, r.x0 + w * 70 / 100, r.y0 + h * 60 / 100,
                    {25, 25, 28});
    for (int bar = 0; bar < 4; ++bar) {
        int y = r.y0 + h * 29 / 100 + bar * h * 8 / 100;
        image->fillRect(r.x0 + w * 31 / 100, y, r.x0 + w * 69 / 100, y + 2, {150, 150, 155});
    }
    for (int side = 0; side < 2; ++side) {
        int x0 = side ? r.x0 + w * 76 / 100 : r.x0 + w * 5 / 100;
        image->fillRect(x0, r.y0 + h * 18 / 100, x0 + w * 19 / 100, r.y0 + h * 52 / 100, {250, 250, 235});
        image->fillRect(x0 + 2, r.y0 + h * 22 / 100, x0 + w * 19 / 100 - 2, r.y0 + h * 48 / 100,
                        {255, 255, 250});
    }
    image->fillRect(r.x0, r.y0 + h * 66 / 100, r.x1, r.y0 + h * 88 / 100, {70, 70, 74});
}

void paintRear(Image* image, const Livery& livery) {
    const AtlasRect& r = ATLAS_REAR;
    const Frame f = {r, BODY_LEFT_X, BODY_RIGHT_X, -7.0f, -1.4f};  // seen from behind, +x to the right
    fill(image, r, livery.body);
    shade(image, r, 1.05f, 0.85f);
    // Recesses behind every lamp, so an unlit lamp still shows its place.
    const Colour recess = {96, 30, 8};
    for (int side = 0; side < 2; ++side) {
        for (const float* span : {STOP_LAMP_X[side], BRAKE_LAMP_X[side]})
            image->fillRect(int(f.px(span[0])) - 1, int(f.py(LAMP_HIGH_Y)) - 1, int(f.px(span[1])) + 1,
                            int(f.py(LAMP_LOW_Y)) + 1, recess);
    }
    image->fillRect(r.x0, int(f.py(-5.2f)), r.x1, int(f.py(-7.0f)), {70, 70, 74});
    // Number plate.
    image->fillRect(int(f.px(-2.5f)), int(f.py(-3.0f)), int(f.px(3.5f)), int(f.py(-4.6f)), {235, 235, 235});
    image->fillRect(int(f.px(-2.3f)), int(f.py(-3.2f)), int(f.px(-1.7f)), int(f.py(-4.4f)), {30, 60, 170});
}

void paintGlassAndWheels(Image* image) {
    const AtlasRect& g = ATLAS_WINDSCREEN;
    fill(image, g, GLASS);
    for (int y = g.y0; y < g.y1; ++y)
        for (int x = g.x0; x < g.x1; ++x)
            if ((x - g.x0) + (y - g.y0) / 2 > 70 && (x - g.x0) + (y - g.y0) / 2 < 82)
                image->set(x, y, {45, 52, 66});
    const AtlasRect& t = ATLAS_TYRE;
    fill(image, t, RUBBER);
    for (int y = t.y0; y < t.y1; y += 6) image->fillRect(t.x0 + 8, y, t.x1 - 8, y + 2, {45, 45, 48});
    const AtlasRect& h = ATLAS_HUBCAP;
    fill(image, h, RUBBER);
    float cx = (h.x0 + h.x1) / 2.0f, cy = (h.y0 + h.y1) / 2.0f, r = (h.x1 - h.x0) / 2.0f;
    image->fillDisc(cx, cy, r * 0.68f, {190, 192, 198});
    image->fillRing(cx, cy, r * 0.62f, r * 0.68f, {120, 122, 128});
    for (int k = 0; k < 5; ++k) {
        float a = 6.2831853f * k / 5;
        image->fillDisc(cx + std::cos(a) * r * 0.38f, cy + std::sin(a) * r * 0.38f, r * 0.09f, {90, 92, 98});
    }
    image->fillDisc(cx, cy, r * 0.16f, {140, 142, 148});
}

void paintSign(Image* image, const Livery& livery, GlyphRenderer* letters) {
    fill(image, ATLAS_SIGN_FACE, {18, 18, 20});
    fill(image, ATLAS_SIGN_BODY, livery.chequered ? Colour{30, 30, 30} : livery.stripe);
    fill(image, ATLAS_UNDERSIDE, {25, 25, 27});
    fill(image, ATLAS_BUMPER, {150, 152, 158});
    // The lettering is added over the sign, so everything around the letters stays black.
    const AtlasRect& l = ATLAS_LETTERING;
    fill(image, l, {0, 0, 0});
    letters->setPixelSize(54);
    letters->drawCentred(image, "TAKSI", (l.x0 + l.x1) / 2.0f, l.y1 - 12.0f, livery.letters);
}

}  // namespace

bool makeTaxiImage(int livery, const std::string& boldFontPath, Image* image) {
    GlyphRenderer letters(boldFontPath);
    if (!letters.ok() || livery < 0 || livery >= LIVERY_COUNT) return false;
    const Livery& l = LIVERIES[livery];
    *image = Image(TAXI_PICTURE, TAXI_PICTURE, l.body);
    paintSide(image, l);
    paintCabinSide(image, l);
    paintTop(image, l);
    paintFront(image, l);
    paintRear(image, l);
    paintGlassAndWheels(image);
    paintSign(image, l, &letters);
    return true;
}

Image makeLampImage() {
    const int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
            float d = std::sqrt(dx * dx * 0.6f + dy * dy * 1.6f) * 2;
            float glow = std::max(0.0f, 1.0f - d);
            // A faceted lens: a fine diamond pattern over a bright centre. Its red leans to orange (green
            // well above blue), which a mine's red never does.
            float facet = ((x / 4 + y / 4) % 2) ? 1.0f : 0.88f;
            image.set(x, y,
                      {(140 + 115 * glow) * facet, (30 + 60 * glow * glow) * facet,
                       (4 + 12 * glow * glow) * facet});
        }
    return image;
}
