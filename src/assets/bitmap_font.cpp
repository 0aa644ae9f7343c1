// Building the glyph display lists and printing text with them.
#include "assets/bitmap_font.h"

#include <GL/gl.h>

#include <cstring>

BitmapFont bitmapFont;

void BitmapFont::build() {
    listBase = glGenLists(256);
    for (int c = 0; c < 256; ++c) {
        float s0 = float(c % 16) / 16;
        float s1 = s0 + 1.0f / 16;
        float tTop = 1 - float(c / 16) / 16;
        float tBottom = tTop - 1.0f / 16;
        glNewList(listBase + c, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(s0, tBottom);
        glVertex2f(0, 0);
        glTexCoord2f(s1, tBottom);
        glVertex2f(GLYPH_SIZE, 0);
        glTexCoord2f(s1, tTop);
        glVertex2f(GLYPH_SIZE, GLYPH_SIZE);
        glTexCoord2f(s0, tTop);
        glVertex2f(0, GLYPH_SIZE);
        glEnd();
        glTranslatef(GLYPH_ADVANCE, 0, 0);
        glEndList();
    }
}

void BitmapFont::print(int32_t windowHeight, float x, float y, TextStyle style, float extraScale,
                       const char* text) {
    if (!(y < float(windowHeight))) return;
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glColor4ub(255, 255, 255, 255);
    float e = extraScale;
    if (e > 0.8f) {
        e = 0.8f;
    } else if (e < -0.5f) {
        e = -0.5f;
    }
    float sx = 1, sy = 1, sz = 1;
    switch (style) {
        case 0:
            sx = sy = sz = 0.9f + e;
            break;
        case 1:
            sx = sy = sz = 1.8f - e;
            break;
        case 4:
            sy = sz = 0.5f + e;
            break;
        default:
            break;
    }
    drawText(x, float(windowHeight) - y, sx, sy, sz, text);
}

void BitmapFont::drawText(float x, float y, float scaleX, float scaleY, float scaleZ, const char* text) {
    if (!text) return;
    // Printed as bytes, never as a format: a player's name may hold a percent sign.
    size_t length = strnlen(text, TEXT_CAPACITY);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(x, y, 0);
    glScalef(scaleX, scaleY, scaleZ);
    glListBase(listBase);
    glCallLists(GLsizei(length), GL_UNSIGNED_BYTE, text);
    glPopMatrix();
    glDisable(GL_BLEND);
}
