// Drawing-test helpers: a fresh working folder, solid-colour textures, a font of solid glyphs and flat
// meshes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "assets/mesh.h"
#include "platform/script.h"

// A fresh temporary folder with an empty doku/ in it, made the working folder while it lives.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return root; }

private:
    std::string root;
    std::string previous;
};

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

// A texture of one colour, sampled without mipmaps.
uint32_t solidTexture(Rgb colour);
// A quad facing +z (front side toward a viewer on +z) at depth z.
Mesh quadMesh(float x0, float y0, float x1, float y1, float z);
// The game's font with every glyph cell solid white, so a printed text is a white bar.
void useSolidFont();
// Every screen texture a distinct solid colour, and an invisible cursor; for tests of the 2D screens.
void useTestScreenTextures();

constexpr Rgb BUTTON_COLOUR = {0, 0, 200};
constexpr Rgb BUTTON_HOT_COLOUR = {200, 0, 0};
constexpr Rgb PANEL_COLOUR = {128, 128, 128};
constexpr Rgb WHITE = {255, 255, 255};

// What pixelAt answers for a place outside the picture.
constexpr Rgb OUTSIDE_PICTURE = {255, 0, 255};

Rgb pixelAt(const Picture& picture, int x, int yFromTop);
