// The settings notice: a dark strip with one line of text, drawn last in the frame for two seconds.
#include "screens/notice.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "platform/gl_window.h"
#include "screens/buttons.h"

Notice notice;

void showNotice(const char* text, uint32_t nowMs) {
    std::snprintf(notice.text, sizeof notice.text, "%s", text);
    notice.shownAtMs = nowMs;
    notice.shown = true;
}

void drawNotice(uint32_t nowMs) {
    if (!notice.shown) return;
    if (nowMs - notice.shownAtMs >= NOTICE_DURATION_MS) {
        notice.shown = false;
        return;
    }
    // Whatever state the frame left is put back: the notice is not part of any screen.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    glWindow.overlayMode(1);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
    // The strip behind the text, from 4 pixels above the glyphs to 4 below their lower edge.
    const float width = 20.0f + GLYPH_ADVANCE * float(std::strlen(notice.text));
    const float top = float(glWindow.height) - (NOTICE_Y - GLYPH_SIZE - 4.0f);
    const float bottom = float(glWindow.height) - (NOTICE_Y + 4.0f);
    glBegin(GL_QUADS);
    glVertex2f(NOTICE_X - 6.0f, bottom);
    glVertex2f(NOTICE_X - 6.0f + width, bottom);
    glVertex2f(NOTICE_X - 6.0f + width, top);
    glVertex2f(NOTICE_X - 6.0f, top);
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    printLine(NOTICE_X, NOTICE_Y, NORMAL_TEXT, notice.text);
    glWindow.overlayMode(0);
    glPopAttrib();
}
