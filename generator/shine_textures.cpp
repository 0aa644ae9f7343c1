// Paints the three sphere-map pictures: each is seen as a reflection, so it is laid out as a disc.
#include "shine_textures.h"

#include <algorithm>
#include <cmath>

namespace {

// Calls `paint(dx, dy, d)` for every pixel, with dx, dy from -1 to 1 (dy up) and d the distance from the
// centre.
template <typename Paint>
Image sphereMap(int size, Paint paint) {
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size * 2 - 1, dy = 1 - (y + 0.5f) / size * 2;
            image.set(x, y, paint(dx, dy, std::sqrt(dx * dx + dy * dy)));
        }
    return image;
}

}  // namespace

Image makeShineImage() {
    // Glass is added over the dark windows, so the picture is mostly dim: a pale sky in the upper
    // half, a dark street below, and one sharp highlight.
    return sphereMap(128, [](float dx, float dy, float d) {
        Colour c = dy > 0 ? mix(Colour{60, 70, 90}, Colour{120, 140, 170}, dy)
                          : mix(Colour{30, 30, 32}, Colour{8, 8, 10}, -dy);
        float highlight = std::max(0.0f, 1.0f - std::hypot(dx + 0.35f, dy - 0.45f) / 0.18f);
        c = mix(c, Colour{255, 255, 250}, highlight * highlight);
        return d > 1 ? Colour{8, 8, 10} : c;
    });
}

Image makeArrowImage() {
    return sphereMap(64, [](float dx, float dy, float d) {
        float k = std::clamp(1.0f - d * 0.7f + 0.25f * dy, 0.25f, 1.0f);
        float spot = std::max(0.0f, 1.0f - std::hypot(dx + 0.3f, dy - 0.35f) / 0.3f);
        return mix(Colour{255 * k, 255 * k, 255 * k}, Colour{255, 255, 255}, spot);
    });
}

Image makeMarkerImage() {
    return sphereMap(128, [](float dx, float dy, float d) {
        (void)dx;
        (void)dy;
        // Gold and cyan rings around a white core, so the spinning marker flickers as it turns.
        float ring = 0.5f + 0.5f * std::cos(d * 18.0f);
        Colour gold = {255, 190, 40}, cyan = {60, 200, 255};
        Colour c = mix(gold, cyan, ring);
        float core = std::max(0.0f, 1.0f - d / 0.35f);
        c = mix(c, Colour{255, 255, 255}, core);
        return scaled(c, std::clamp(1.15f - d * 0.5f, 0.3f, 1.0f));
    });
}
