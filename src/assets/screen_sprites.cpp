// Screen quads and the mouse cursor.
#include "assets/screen_sprites.h"

#include <GL/gl.h>

#include "assets/manifest.h"

void drawScreenQuad(TextureId texture, int32_t windowHeight, float x, float y, float width, float height) {
    float top = float(windowHeight) - y;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex3f(x, top, 0);
    glTexCoord2f(1, 1);
    glVertex3f(x + width, top, 0);
    glTexCoord2f(1, 0);
    glVertex3f(x + width, top - height, 0);
    glTexCoord2f(0, 0);
    glVertex3f(x, top - height, 0);
    glEnd();
}

void drawMouseCursor(int32_t x, int32_t y, int32_t windowHeight) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    drawScreenQuad(cursorMaskTexture, windowHeight, float(x), float(y), CURSOR_SIZE, CURSOR_SIZE);
    glBlendFunc(GL_ONE, GL_ONE);
    drawScreenQuad(cursorTexture, windowHeight, float(x), float(y), CURSOR_SIZE, CURSOR_SIZE);
    glDisable(GL_BLEND);
}
