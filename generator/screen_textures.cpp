// Paints the buttons, the pointer and the panel.
#include "screen_textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The pointer's outline in a 64-pixel square, tip at the top-left corner.
const std::vector<float> ARROW = {1, 1, 1, 46, 12, 36, 20, 55, 29, 51, 21, 33, 36, 33};

bool insideArrow(float x, float y) {
    // Even-odd rule over the outline.
    bool inside = false;
    size_t n = ARROW.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        float xi = ARROW[2 * i], yi = ARROW[2 * i + 1], xj = ARROW[2 * j], yj = ARROW[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

}  // namespace

Image makeButtonImage(bool underPointer) {
    const int w = 256, h = 64;
    const Colour top = underPointer ? Colour{40, 90, 150} : Colour{46, 50, 64};
    const Colour bottom = underPointer ? Colour{14, 40, 80} : Colour{18, 20, 28};
    Image image(w, h);
    for (int y = 0; y < h; ++y) image.fillRect(0, y, w, y + 1, mix(top, bottom, float(y) / (h - 1)));
    // A bevel: light along the top and left, dark along the bottom and right.
    const Colour light = underPointer ? Colour{130, 190, 250} : Colour{110, 116, 135};
    image.fillRect(0, 0, w, 3, light);
    image.fillRect(0, 0, 3, h, light);
    image.fillRect(0, h - 3, w, h, {6, 6, 10});
    image.fillRect(w - 3, 0, w, h, {6, 6, 10});
    return image;
}

Image makePointerImage(bool mask) {
    const int size = 64;
    Image image(size, size, mask ? Colour{255, 255, 255} : Colour{0, 0, 0});
    // Four samples per pixel, so the edge of the cut-out is smooth.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            for (float sy : {0.25f, 0.75f})
                for (float sx : {0.25f, 0.75f}) hits += insideArrow(x + sx, y + sy);
            if (hits == 0) continue;
            float cover = hits / 4.0f;
            if (mask) {
                image.set(x, y, scaled({255, 255, 255}, 1 - cover));
                continue;
            }
            // Inside: a warm yellow fading toward the tail, with a black rim left by the mask.
            bool rim = false;
            for (float dx : {-2.0f, 0.0f, 2.0f})
                for (float dy : {-2.0f, 0.0f, 2.0f}) rim = rim || !insideArrow(x + 0.5f + dx, y + 0.5f + dy);
            Colour fill = mix({255, 235, 120}, {240, 150, 20}, std::min(1.0f, (x + y) / 70.0f));
            image.set(x, y, rim ? Colour{0, 0, 0} : scaled(fill, cover));
        }
    return image;
}

Image makePanelImage() {
    const int size = 256;
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        float k = float(y) / (size - 1);
        image.fillRect(0, y, size, y + 1, mix({112, 118, 140}, {78, 82, 100}, k));
    }
    // A light frame, so the panel's edge shows against the scene.
    image.fillRect(0, 0, size, 3, {210, 214, 225});
    image.fillRect(0, size - 3, size, size, {210, 214, 225});
    image.fillRect(0, 0, 3, size, {210, 214, 225});
    image.fillRect(size - 3, 0, size, size, {210, 214, 225});
    image.grain(3, 3, size - 3, size - 3, 3.0f, 0xA2CAu);
    return image;
}
