// Building the glyph display lists and printing text with them.
#include "assets/bitmap_font.h"

#include <GL/gl.h>

#include <cstring>

BitmapFont bitmapFont;

namespace {

struct Scale {
    float x, y, z;
};

Scale scaleOf(TextStyle style, float extraScale) {
    float e = extraScale;
    if (e > 0.8f) {
        e = 0.8f;
    } else if (e < -0.5f) {
        e = -0.5f;
    }
    switch (style) {
        case 0:
            return {0.9f + e, 0.9f + e, 0.9f + e};
        case 1:
            return {1.8f - e, 1.8f - e, 1.8f - e};
        case 4:
            return {1, 0.5f + e, 0.5f + e};
        default:
            return {1, 1, 1};
    }
}

// The glyph's cell in the font picture, as build puts it in the glyph's list.
void cellOf(uint8_t c, float* s0, float* s1, float* tBottom, float* tTop) {
    *s0 = float(c % 16) / 16;
    *s1 = *s0 + 1.0f / 16;
    *tTop = 1 - float(c / 16) / 16;
    *tBottom = *tTop - 1.0f / 16;
}

// Text is only blended in overlay space and the pen is set the same way for both paths.
void beginText(float x, float y, float scaleX, float scaleY, float scaleZ) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(x, y, 0);
    glScalef(scaleX, scaleY, scaleZ);
}

void endText() {
    glPopMatrix();
    glDisable(GL_BLEND);
}

}  // namespace

void BitmapFont::build() {
    listBase = glGenLists(256);
    for (int c = 0; c < 256; ++c) {
        float s0, s1, tBottom, tTop;
        cellOf(uint8_t(c), &s0, &s1, &tBottom, &tTop);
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
    const Scale scale = scaleOf(style, extraScale);
    drawText(x, float(windowHeight) - y, scale.x, scale.y, scale.z, text);
}

void BitmapFont::printArray(int32_t windowHeight, float x, float y, TextStyle style, float extraScale,
                            const char* text) {
    if (!(y < float(windowHeight))) return;
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glColor4ub(255, 255, 255, 255);
    if (!text) return;
    const Scale scale = scaleOf(style, extraScale);
    const size_t length = strnlen(text, TEXT_CAPACITY);
    // Four corners a glyph, in the order and at the pen positions of the glyph lists.
    GLfloat positions[TEXT_CAPACITY * 8];
    GLfloat texCoords[TEXT_CAPACITY * 8];
    for (size_t i = 0; i < length; ++i) {
        float s0, s1, tBottom, tTop;
        cellOf(uint8_t(text[i]), &s0, &s1, &tBottom, &tTop);
        const float pen = GLYPH_ADVANCE * float(i);
        const GLfloat corners[8] = {pen,        0,   pen + GLYPH_SIZE, 0, pen + GLYPH_SIZE,
                                    GLYPH_SIZE, pen, GLYPH_SIZE};
        const GLfloat cell[8] = {s0, tBottom, s1, tBottom, s1, tTop, s0, tTop};
        std::memcpy(positions + 8 * i, corners, sizeof corners);
        std::memcpy(texCoords + 8 * i, cell, sizeof cell);
    }
    beginText(x, float(windowHeight) - y, scale.x, scale.y, scale.z);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, positions);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glDrawArrays(GL_QUADS, 0, GLsizei(4 * length));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    endText();
}

void BitmapFont::drawText(float x, float y, float scaleX, float scaleY, float scaleZ, const char* text) {
    if (!text) return;
    // Printed as bytes, never as a format: a player's name may hold a percent sign.
    size_t length = strnlen(text, TEXT_CAPACITY);
    beginText(x, y, scaleX, scaleY, scaleZ);
    glListBase(listBase);
    glCallLists(GLsizei(length), GL_UNSIGNED_BYTE, text);
    endText();
}
