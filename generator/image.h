// An RGB picture being painted, top row first, with the few painting tools the textures use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Colour {
    float r = 0, g = 0, b = 0;  // 0 to 255; stored pictures round and clamp
};

Colour mix(Colour a, Colour b, float k);
Colour scaled(Colour c, float k);

class Image {
public:
    Image(int width, int height, Colour fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Colour get(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
    void set(int x, int y, Colour c);
    // Blends `c` over the pixel by `alpha` (0 to 1); ignores pixels outside the picture.
    void blend(int x, int y, Colour c, float alpha);

    void fillRect(int x0, int y0, int x1, int y1, Colour c);  // x1, y1 exclusive
    // A disc with a soft one-pixel edge.
    void fillDisc(float cx, float cy, float radius, Colour c);
    // A ring between two radii, soft edges.
    void fillRing(float cx, float cy, float inner, float outer, Colour c);
    // A convex polygon, corners in either order, soft edges.
    void fillPolygon(const std::vector<float>& xy, Colour c);
    // Adds +-amount of random grain to every pixel of a rectangle.
    void grain(int x0, int y0, int x1, int y1, float amount, uint32_t randomStart);
    // Copies `source` with its top-left corner at (x, y).
    void paste(const Image& source, int x, int y);

    // 8-bit RGB rows, top row first.
    std::vector<uint8_t> rgbBytes() const;

private:
    int width_, height_;
    std::vector<Colour> pixels_;
};

// A 24-bit uncompressed Windows BMP with the 40-byte information header, bottom row first.
std::vector<uint8_t> encodeBmp(const Image& image);
bool writeBmp(const std::string& path, const Image& image);
