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
    // The game multiplies this by pure green, so only the green channel counts. Faces turned to the
    // viewer (the middle) and sloping up toward it (the upper half) are at full strength. Two kinds are
    // darker: faces seen edge-on below the middle, the arrow's sides as a chase camera sees them, and
    // level faces seen from low down (the top rim), its flat shaft; so the raised head stands out
    // brightest and shows which way the arrow points.
    return sphereMap(64, [](float dx, float dy, float d) {
        (void)dx;
        float g = 150 - 50 * d;
        if (d < 0.4f) g = 235;
        if (dy > 0.1f) g = 255;
        if (dy > 0.88f) g = 175;
        float spot = std::max(0.0f, 1.0f - std::hypot(dx + 0.3f, dy - 0.45f) / 0.25f);
        Colour c = {g * 0.8f, g, g * 0.8f};
        return mix(c, Colour{255, 255, 255}, spot);
    });
}

Image makeMarkerImage() {
    // Grey: the marker adds it in white over the town, and a mine multiplies it by its red-to-pink
    // pulse, so a mine shows in no colour but that pulse's (green and blue equal, red well above them),
    // which nothing else in the town has. Pale and white rings round a white core make the spinning
    // marker glitter, with a white cap on top.
    return sphereMap(128, [](float dx, float dy, float d) {
        (void)dx;
        float ring = 0.5f + 0.5f * std::cos(d * 18.0f);
        float v = 170 + 85 * ring;
        v = v + (255 - v) * std::max(0.0f, 1.0f - d / 0.35f);
        v = v + (255 - v) * std::clamp((dy - 0.6f) / 0.3f, 0.0f, 1.0f);
        // A dark band where flat-lying normals land for a camera looking down at a shallow angle: the
        // mine's body, whose normals all lie flat, stays dark there while its upturned spikes shine.
        // Not black: at the pulse's palest the body still shows red well above green and blue.
        float band =
            std::clamp(std::min(dy - MARKER_DARK_BAND_LOW, MARKER_DARK_BAND_HIGH - dy) / 0.04f, 0.0f, 1.0f);
        v = v + (MARKER_BODY_GREY - v) * band;
        v *= std::clamp(1.15f - d * 0.3f, 0.5f, 1.0f);
        return Colour{v, v, v};
    });
}
