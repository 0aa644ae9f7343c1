// Draws the desktop icon (a taxi on a taxi-yellow tile with a checker band) into RGBA PNG files.
// Usage: zarvola_icon <size> <out.png> [<size> <out.png> ...]
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

const Rgba TAXI_YELLOW = {0.97f, 0.77f, 0.05f, 1.0f};
const Rgba TILE_EDGE = {0.12f, 0.10f, 0.06f, 1.0f};
const Rgba CAR_DARK = {0.13f, 0.13f, 0.15f, 1.0f};
const Rgba WINDOW_BLUE = {0.62f, 0.78f, 0.90f, 1.0f};
const Rgba HUB_GREY = {0.70f, 0.70f, 0.72f, 1.0f};
const Rgba CHECK_WHITE = {0.98f, 0.98f, 0.96f, 1.0f};
const Rgba LAMP_RED = {0.90f, 0.15f, 0.10f, 1.0f};

// Supersampling grid per pixel side; 4 x 4 keeps edges smooth at 32 pixels.
const int SUBSAMPLES = 4;

float roundedBoxDistance(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
    float qx = std::fabs(x - cx) - halfW + radius;
    float qy = std::fabs(y - cy) - halfH + radius;
    float outside = std::hypot(std::fmax(qx, 0.0f), std::fmax(qy, 0.0f));
    return outside + std::fmin(std::fmax(qx, qy), 0.0f) - radius;
}

bool inBox(float x, float y, float x0, float y0, float x1, float y1) {
    return x >= x0 && x < x1 && y >= y0 && y < y1;
}

bool inCircle(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r;
}

// Trapezoid with a horizontal top (y0, from tx0 to tx1) and bottom (y1, from bx0 to bx1).
bool inTrapezoid(float x, float y, float y0, float tx0, float tx1, float y1, float bx0, float bx1) {
    if (y < y0 || y >= y1) return false;
    float t = (y - y0) / (y1 - y0);
    return x >= tx0 + (bx0 - tx0) * t && x < tx1 + (bx1 - tx1) * t;
}

// Colour of one sample at (x, y) in the unit square, y downward; alpha 0 outside the tile.
Rgba shade(float x, float y) {
    float tile = roundedBoxDistance(x, y, 0.5f, 0.5f, 0.46f, 0.46f, 0.17f);
    if (tile > 0.0f) return {0, 0, 0, 0};
    if (tile > -0.025f) return TILE_EDGE;

    // Checker band along the bottom, two rows of squares as on a cab's door.
    if (inBox(x, y, 0.04f, 0.78f, 0.96f, 0.88f)) {
        int col = static_cast<int>(std::floor((x - 0.04f) / 0.05f));
        int row = y < 0.83f ? 0 : 1;
        return (col + row) % 2 == 0 ? CAR_DARK : CHECK_WHITE;
    }

    bool wheel = inCircle(x, y, 0.30f, 0.66f, 0.085f) || inCircle(x, y, 0.70f, 0.66f, 0.085f);
    bool hub = inCircle(x, y, 0.30f, 0.66f, 0.035f) || inCircle(x, y, 0.70f, 0.66f, 0.035f);
    if (hub) return HUB_GREY;
    if (wheel) return CAR_DARK;

    float body = roundedBoxDistance(x, y, 0.5f, 0.57f, 0.37f, 0.085f, 0.05f);
    bool cabin = inTrapezoid(x, y, 0.33f, 0.35f, 0.65f, 0.49f, 0.25f, 0.77f);
    bool roofSign = inBox(x, y, 0.44f, 0.26f, 0.56f, 0.33f);
    if (roofSign) {
        return inBox(x, y, 0.455f, 0.275f, 0.545f, 0.315f) ? TAXI_YELLOW : CAR_DARK;
    }
    if (cabin) {
        bool frontPane = inTrapezoid(x, y, 0.36f, 0.37f, 0.49f, 0.47f, 0.31f, 0.49f);
        bool rearPane = inTrapezoid(x, y, 0.36f, 0.51f, 0.63f, 0.47f, 0.51f, 0.71f);
        return frontPane || rearPane ? WINDOW_BLUE : CAR_DARK;
    }
    if (body <= 0.0f) {
        if (inBox(x, y, 0.82f, 0.52f, 0.86f, 0.56f)) return LAMP_RED;
        if (inBox(x, y, 0.14f, 0.52f, 0.18f, 0.56f)) return CHECK_WHITE;
        return CAR_DARK;
    }

    // A soft vertical fade keeps the flat yellow from looking like a sticker.
    float lift = 0.06f * (0.5f - y);
    return {std::fmin(TAXI_YELLOW.r + lift, 1.0f), std::fmin(TAXI_YELLOW.g + lift, 1.0f),
            std::fmin(TAXI_YELLOW.b + lift, 1.0f), 1.0f};
}

uint8_t toByte(float v) {
    float c = std::fmin(std::fmax(v, 0.0f), 1.0f);
    return static_cast<uint8_t>(std::lround(c * 255.0f));
}

// Straight (not premultiplied) RGBA rows, top row first.
std::vector<uint8_t> drawIcon(int size) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < SUBSAMPLES; ++sy) {
                for (int sx = 0; sx < SUBSAMPLES; ++sx) {
                    float x = (px + (sx + 0.5f) / SUBSAMPLES) / size;
                    float y = (py + (sy + 0.5f) / SUBSAMPLES) / size;
                    Rgba c = shade(x, y);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            uint8_t* out = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            float n = SUBSAMPLES * SUBSAMPLES;
            out[0] = a > 0 ? toByte(r / a) : 0;
            out[1] = a > 0 ? toByte(g / a) : 0;
            out[2] = a > 0 ? toByte(b / a) : 0;
            out[3] = toByte(a / n);
        }
    }
    return pixels;
}

// Writes without a time chunk, so the same size always gives the same bytes.
bool writePng(const char* path, int size, const std::vector<uint8_t>& pixels) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
        png_write_row(png, const_cast<png_bytep>(&pixels[static_cast<size_t>(y) * size * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s <size> <out.png> [<size> <out.png> ...]\n", argv[0]);
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        char* end = nullptr;
        long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 16 || size > 1024) {
            std::fprintf(stderr, "%s: icon size %s is not between 16 and 1024\n", argv[0], argv[i]);
            return 2;
        }
        int s = static_cast<int>(size);
        if (!writePng(argv[i + 1], s, drawIcon(s))) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
