// Screen quads and the mouse cursor.
#include "assets/screen_sprites.h"

#include "assets/manifest.h"
#include "render/render.h"

void drawScreenQuad(TextureId texture, int32_t windowHeight, float x, float y, float width, float height) {
    // Turns the top-left y into the overlay's bottom-up y: with windowHeight 600, y 100 and height
    // 40, the quad runs from 500 down to 460. t = 1 on the top edge keeps a bottom-row-first image
    // upright.
    const float top = float(windowHeight) - y;
    const float corners[12] = {x, top, 0, x + width, top, 0, x + width, top - height, 0, x, top - height, 0};
    const float texCoords[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    renderBindTexture(texture);
    renderDrawQuads(corners, texCoords, 4);
}

void drawMouseCursor(int32_t x, int32_t y, int32_t windowHeight) {
    // The mask is multiplied into the screen first, then the image is added over it; blending ends
    // off.
    renderBlend(BLEND_MULTIPLY);
    drawScreenQuad(assetTextures[PICTURE_CURSOR_MASK], windowHeight, float(x), float(y), CURSOR_SIZE,
                   CURSOR_SIZE);
    renderBlend(BLEND_ADD);
    drawScreenQuad(assetTextures[PICTURE_CURSOR], windowHeight, float(x), float(y), CURSOR_SIZE, CURSOR_SIZE);
    renderBlend(BLEND_OFF);
}
