// Painting tools for the generated pictures, and the BMP writer.
#include "image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "random_state.h"

// Linear interpolation with no clamping: k 0 gives a and k 1 gives b; for red values 100 and 200,
// k 0.25 gives 125.
Colour mix(Colour a, Colour b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k};
}

Colour scaled(Colour c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}

// Pixels are stored row by row at index y * width + x; the size_t cast makes the multiplication
// happen in size_t.
Image::Image(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

void Image::set(int x, int y, Colour c) {
    // Writes outside the picture are dropped; get() does no such check.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * width_ + x] = c;
}

void Image::blend(int x, int y, Colour c, float alpha) {
    // Zero or negative alpha changes nothing, and alpha above 1 is capped so the result never
    // passes `c`.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    Colour& p = pixels_[size_t(y) * width_ + x];
    p = mix(p, c, std::min(alpha, 1.0f));
}

void Image::fillRect(int x0, int y0, int x1, int y1, Colour c) {
    // Both ranges are clipped to the picture; a rectangle with x1 <= x0 or y1 <= y0 paints
    // nothing.
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) pixels_[size_t(y) * width_ + x] = c;
}

void Image::fillDisc(float cx, float cy, float radius, Colour c) {
    // An inner radius of -1 turns off the inner edge test in fillRing.
    fillRing(cx, cy, -1.0f, radius, c);
}

void Image::fillRing(float cx, float cy, float inner, float outer, Colour c) {
    // The box is padded by a pixel on each side so the half-covered edge pixels are included.
    int x0 = int(std::floor(cx - outer - 1)), x1 = int(std::ceil(cx + outer + 1));
    int y0 = int(std::floor(cy - outer - 1)), y1 = int(std::ceil(cy + outer + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // A pixel whose centre lies exactly on the outer radius gets 0.5: with outer 10, a
            // distance of 9.5 gives 1 and 10.5 gives 0.
            float alpha = std::clamp(outer - d + 0.5f, 0.0f, 1.0f);
            // The inner edge mirrors the outer one, and the smaller coverage wins.
            if (inner >= 0) alpha = std::min(alpha, std::clamp(d - inner + 0.5f, 0.0f, 1.0f));
            blend(x, y, c, alpha);
        }
}

void Image::fillPolygon(const std::vector<float>& xy, Colour c) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    float area = 0;
    float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        // The shoelace sum gives twice the signed area; its sign says which way the corners run.
        area += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    // Multiplying by this sign makes the edge distances positive inside whichever way the corners
    // run; a zero area counts as positive.
    float sign = area < 0 ? -1.0f : 1.0f;
    for (int y = int(minY) - 1; y <= int(maxY) + 1; ++y)
        for (int x = int(minX) - 1; x <= int(maxX) + 1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Signed distance to the nearest edge, inside positive: gives a soft edge.
            float inside = 1e9f;
            for (size_t i = 0; i < n; ++i) {
                size_t j = (i + 1) % n;
                float ex = xy[2 * j] - xy[2 * i], ey = xy[2 * j + 1] - xy[2 * i + 1];
                float len = std::hypot(ex, ey);
                if (len <= 0) continue;
                // The cross product of the edge with the offset to the pixel centre, divided by
                // the edge length, is the perpendicular distance to that edge's line.
                float d = sign * (ex * (py - xy[2 * i + 1]) - ey * (px - xy[2 * i])) / len;
                // For a convex polygon the smallest of these is the distance to the nearest edge;
                // zero-length edges from repeated corners are skipped above.
                inside = std::min(inside, d);
            }
            blend(x, y, c, std::clamp(inside + 0.5f, 0.0f, 1.0f));
        }
}

void Image::grain(int x0, int y0, int x1, int y1, float amount, uint32_t randomStart) {
    // The generator starts afresh from randomStart on every call, so the same arguments give the
    // same grain; channels may leave 0 to 255 here and are clamped only by rgbBytes.
    RandomState random(randomStart);
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
            float k = random.signedUnit() * amount;
            Colour& p = pixels_[size_t(y) * width_ + x];
            p = {p.r + k, p.g + k, p.b + k};
        }
}

void Image::paste(const Image& source, int x, int y) {
    // Goes through set(), so the parts of `source` outside this picture are dropped.
    for (int sy = 0; sy < source.height(); ++sy)
        for (int sx = 0; sx < source.width(); ++sx) set(x + sx, y + sy, source.get(sx, sy));
}

std::vector<uint8_t> Image::rgbBytes() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels_.size() * 3);
    for (const Colour& c : pixels_)
        for (float v : {c.r, c.g, c.b}) bytes.push_back(uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))));
    return bytes;
}

namespace {

// Little-endian, as BMP headers store their numbers.
void put16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>* out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> encodeBmp(const Image& image) {
    const int w = image.width(), h = image.height();
    // For example a width of 5 needs 15 bytes, padded to 16.
    const uint32_t rowSize = (uint32_t(w) * 3 + 3) & ~3u;  // rows padded to four bytes
    const uint32_t dataSize = rowSize * uint32_t(h);
    std::vector<uint8_t> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    // The file size: 14 bytes of file header, 40 of information header, then the pixels.
    put32(&out, 54 + dataSize);
    put32(&out, 0);
    // Offset of the pixel data from the start of the file.
    put32(&out, 54);
    put32(&out, 40);
    put32(&out, uint32_t(w));
    put32(&out, uint32_t(h));  // positive: bottom row first
    // One colour plane, 24 bits per pixel.
    put16(&out, 1);
    put16(&out, 24);
    put32(&out, 0);  // no compression
    put32(&out, dataSize);
    put32(&out, 2835);  // 72 dots per inch
    put32(&out, 2835);
    // No palette colours, and no required ones.
    put32(&out, 0);
    put32(&out, 0);
    const std::vector<uint8_t> rgb = image.rgbBytes();
    for (int y = h - 1; y >= 0; --y) {
        const uint8_t* row = &rgb[size_t(y) * w * 3];
        for (int x = 0; x < w; ++x) {
            // BMP stores each pixel as blue, green, red.
            out.push_back(row[x * 3 + 2]);
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3]);
        }
        out.insert(out.end(), rowSize - uint32_t(w) * 3, 0);
    }
    return out;
}

bool writeBmp(const std::string& path, const Image& image) {
    std::vector<uint8_t> bytes = encodeBmp(image);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close is checked as well as the write, so a failure to flush buffered bytes also returns
    // false.
    return std::fclose(file) == 0 && ok;
}
