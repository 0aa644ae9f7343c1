// The settings notice: a dark strip with one line of text, drawn last in the frame for two seconds.
#include "screens/notice.h"

#include <cstdio>
#include <cstring>

#include "render/render.h"
#include "screens/buttons.h"

Notice notice;

void showNotice(const char* text, uint32_t nowMs) {
    std::snprintf(notice.text, sizeof notice.text, "%s", text);
    notice.shownAtMs = nowMs;
    notice.shown = true;
}

void drawNotice(uint32_t nowMs, int32_t windowHeight) {
    if (!notice.shown) return;
    if (nowMs - notice.shownAtMs >= NOTICE_DURATION_MS) {
        notice.shown = false;
        return;
    }
    // Whatever state the frame left is put back: the notice is not part of any screen.
    renderSaveState();
    renderOverlay(true);
    renderLighting(false);
    renderTexturing(false);
    renderBlend(BLEND_ALPHA);
    renderColour(0.0f, 0.0f, 0.0f, 0.6f);
    // The strip behind the text, from 4 pixels above the glyphs to 4 below their lower edge.
    const float width = 20.0f + GLYPH_ADVANCE * float(std::strlen(notice.text));
    const float top = float(windowHeight) - (NOTICE_Y - GLYPH_SIZE - 4.0f);
    const float bottom = float(windowHeight) - (NOTICE_Y + 4.0f);
    const float left = NOTICE_X - 6.0f, right = left + width;
    const float strip[12] = {left, bottom, 0, right, bottom, 0, right, top, 0, left, top, 0};
    renderDrawQuads(strip, nullptr, 4);
    renderBlend(BLEND_OFF);
    renderColour(1.0f, 1.0f, 1.0f, 1.0f);
    renderTexturing(true);
    bitmapFont.print(windowHeight, NOTICE_X, NOTICE_Y, NORMAL_TEXT, 0.0f, notice.text);
    renderOverlay(false);
    renderRestoreState();
}
