// Where the game's fixed-size picture lies in a window's drawable of another size: the largest picture of
// the game's shape that fits, centred; the rest is black bars. The render layer shows the picture there,
// and the platform maps the desktop's pointer through it.
#pragma once

#include <cstdint>

// In drawable pixels from the top-left. The bars are symmetric, so it is also the place bottom-up.
struct PictureRect {
    int32_t x, y, width, height;
};

inline PictureRect pictureRectIn(int32_t surfaceWidth, int32_t surfaceHeight, int32_t drawableWidth,
                                 int32_t drawableHeight) {
    if (surfaceWidth <= 0 || surfaceHeight <= 0) return {0, 0, drawableWidth, drawableHeight};
    int32_t w = drawableWidth, h = int32_t(int64_t(drawableWidth) * surfaceHeight / surfaceWidth);
    if (h > drawableHeight) {
        h = drawableHeight;
        w = int32_t(int64_t(drawableHeight) * surfaceWidth / surfaceHeight);
    }
    return {(drawableWidth - w) / 2, (drawableHeight - h) / 2, w, h};
}
