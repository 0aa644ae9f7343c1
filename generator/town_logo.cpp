// Paints the logo picture: the building fronts, roofs, shop signs, trees, hills and the game's banner,
// lettered with the bold font.
#include <cmath>

#include "font_image.h"
#include "glyph_renderer.h"
#include "random_state.h"
#include "town_textures.h"

namespace {

// Wall fills the whole front. Trim draws cornices, window frames and shop-window surrounds. Window
// is the glass of unlit windows.
struct FacadeStyle {
    Colour wall, trim, window;
};
// Mid tones, so that white text over the skyline stays readable.
const FacadeStyle FACADES[FACADE_STYLES] = {
    {{150, 120, 80}, {176, 166, 148}, {44, 56, 74}},   // ochre plaster
    {{150, 92, 46}, {168, 156, 136}, {36, 44, 58}},    // brick, toward ochre: nothing in town is mine red
    {{116, 118, 114}, {156, 158, 154}, {50, 64, 84}},  // concrete
    {{84, 112, 110}, {170, 174, 162}, {38, 48, 62}},   // teal plaster
};

// Everything drawn depends only on `style` and `randomStart`: the same pair paints the same front.
// Grain uses `randomStart + 1`. Floors stack up from the bottom edge in four equal bays.
void paintFacade(Image* image, int style, uint32_t randomStart) {
    const LogoRect r = facadeRect(style);
    const FacadeStyle& f = FACADES[style];
    RandomState random(randomStart);
    image->fillRect(r.x0, r.y0, r.x1, r.y1, f.wall);
    image->grain(r.x0, r.y0, r.x1, r.y1, 6.0f, randomStart + 1);
    const int floor = FACADE_HEIGHT / FACADE_FLOORS, bay = FACADE_WIDTH / 4;
    for (int level = 0; level < FACADE_FLOORS; ++level) {
        const int top = r.y1 - (level + 1) * floor;         // level 0 is the ground floor, at the bottom
        image->fillRect(r.x0, top, r.x1, top + 3, f.trim);  // the floor's cornice
        for (int b = 0; b < 4; ++b) {
            const int x = r.x0 + b * bay;
            if (level == 0) {
                // The door sits in bay 1 for even styles and bay 2 for odd ones. The other three
                // ground-floor bays get shop windows. The ground floor draws no random numbers.
                if (b == 1 + style % 2) {
                    image->fillRect(x + 7, top + 18, x + 25, top + floor, {70, 48, 34});  // a door
                    image->fillRect(x + 15, top + 40, x + 17, top + 44, {210, 180, 80});
                } else {
                    image->fillRect(x + 3, top + 22, x + bay - 3, top + floor - 6, f.trim);  // shop window
                    image->fillRect(x + 5, top + 24, x + bay - 5, top + floor - 8, scaled(f.window, 1.3f));
                }
                continue;
            }
            // Some windows lit, some with their shutters half down.
            const bool lit = random.unit() < 0.18f;
            Colour glass = lit ? Colour{200, 180, 120} : f.window;
            image->fillRect(x + 7, top + 14, x + 25, top + 50, f.trim);
            image->fillRect(x + 9, top + 16, x + 23, top + 48, glass);
            if (random.unit() < 0.3f)
                image->fillRect(x + 9, top + 16, x + 23, top + 28, scaled(f.wall, 0.8f));
            // Only even styles get balconies, and only on even floors above the ground (2, 4, …).
            if (style % 2 == 0 && level % 2 == 0)
                image->fillRect(x + 4, top + 48, x + 28, top + 52, scaled(f.trim, 0.8f));  // a balcony
        }
    }
}

// Draws each character once without an image to total its advance, then draws again from a pen
// rounded to a whole pixel, centring the text. Size 40 stays on the shared renderer after this
// call.
void paintSign(Image* image, GlyphRenderer& letters, ShopSign sign, const std::string& cp1254Text,
               Colour background, Colour text) {
    const LogoRect r = shopSignRect(sign);
    image->fillRect(r.x0, r.y0, r.x1, r.y1, scaled(background, 0.7f));
    image->fillRect(r.x0 + 4, r.y0 + 4, r.x1 - 4, r.y1 - 4, background);
    letters.setPixelSize(40);
    float width = 0;
    for (unsigned char byte : cp1254Text) width += letters.drawChar(nullptr, unicodeOfCp1254(byte), 0, 0, {});
    float pen = std::round((r.x0 + r.x1) / 2.0f - width / 2);
    for (unsigned char byte : cp1254Text)
        pen += letters.drawChar(image, unicodeOfCp1254(byte), pen, r.y0 + 47.0f, text);
}

}  // namespace

// Returns false before touching `image` if the font cannot be loaded. Later steps paint over
// earlier ones wherever their regions overlap.
bool makeLogoImage(const std::string& boldFontPath, Image* image) {
    GlyphRenderer renderer(boldFontPath);
    if (!renderer.ok()) return false;
    *image = Image(LOGO_PICTURE, LOGO_PICTURE, {60, 62, 66});
    // Seeds 16 apart give each front its own pattern.
    for (int style = 0; style < FACADE_STYLES; ++style)
        paintFacade(image, style, 0xFA00u + uint32_t(style) * 16);
    // Roofs: dark tar with a light parapet line.
    image->fillRect(ROOF_RECT.x0, ROOF_RECT.y0, ROOF_RECT.x1, ROOF_RECT.y1, {84, 80, 78});
    image->grain(ROOF_RECT.x0, ROOF_RECT.y0, ROOF_RECT.x1, ROOF_RECT.y1, 8.0f, 0x2F01u);
    // Foliage, and the hills' grass with bare patches.
    image->fillRect(TREE_RECT.x0, TREE_RECT.y0, TREE_RECT.x1, TREE_RECT.y1, {46, 84, 40});
    image->grain(TREE_RECT.x0, TREE_RECT.y0, TREE_RECT.x1, TREE_RECT.y1, 18.0f, 0x7E01u);
    {
        RandomState random(0x4111u);
        image->fillRect(HILL_RECT.x0, HILL_RECT.y0, HILL_RECT.x1, HILL_RECT.y1, {104, 118, 70});
        // Fifty patches of radius 8 to 32: half darker grass, 30% dry and 20% darkest.
        for (int i = 0; i < 50; ++i) {
            float cx = HILL_RECT.x0 + random.unit() * (HILL_RECT.x1 - HILL_RECT.x0);
            float cy = HILL_RECT.y0 + random.unit() * (HILL_RECT.y1 - HILL_RECT.y0);
            float k = random.unit();
            Colour c = k < 0.5f ? Colour{88, 104, 60} : k < 0.8f ? Colour{128, 124, 84} : Colour{70, 92, 54};
            image->fillDisc(cx, cy, 8 + random.unit() * 24, c);
        }
        image->grain(HILL_RECT.x0, HILL_RECT.y0, HILL_RECT.x1, HILL_RECT.y1, 7.0f, 0x4112u);
    }
    paintSign(image, renderer, SIGN_BAKKAL, "BAKKAL", {28, 74, 150}, {250, 236, 120});
    paintSign(image, renderer, SIGN_ECZANE, "ECZANE", {236, 236, 232}, {20, 130, 60});
    // The escaped bytes are single cp1254 characters, turned into code points by
    // `unicodeOfCp1254`.
    paintSign(image, renderer, SIGN_TAKSI_DURAGI, "TAKS\xDD DURA\xD0I", {240, 196, 28}, {20, 20, 20});
    paintSign(image, renderer, SIGN_KIRAATHANE, "KIRAATHANE", {34, 84, 56}, {240, 226, 196});

    // The banner: the game's name between chequered borders.
    const LogoRect& b = BANNER_RECT;
    image->fillRect(b.x0, b.y0, b.x1, b.y1, {34, 32, 14});
    for (int x = b.x0; x < b.x1; x += 8)
        for (int row = 0; row < 2; ++row) {
            // The colour alternates with both the 8-pixel column and the row. The same two rows
            // are repeated along the bottom edge.
            Colour c = ((x / 8) + row) % 2 ? Colour{240, 240, 240} : Colour{15, 15, 15};
            image->fillRect(x, b.y0 + row * 8, x + 8, b.y0 + row * 8 + 8, c);
            image->fillRect(x, b.y1 - 16 + row * 8, x + 8, b.y1 - 8 + row * 8, c);
        }
    renderer.setPixelSize(80);
    const std::string name = "ZARVOLA";
    const float baseline = b.y0 + 94;
    // A dark copy four pixels right and down is drawn first, so the yellow name on top carries a
    // drop shadow.
    renderer.drawCentred(image, name, (b.x0 + b.x1) / 2.0f + 4, baseline + 4, {140, 64, 10});
    renderer.drawCentred(image, name, (b.x0 + b.x1) / 2.0f, baseline, {255, 204, 24});
    return true;
}
