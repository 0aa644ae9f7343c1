// The HUD: frame rate, key help, standings, the watched car, slow motion, speed and time left.
#pragma once

#include <cstdint>

#include "assets/bitmap_font.h"

constexpr int32_t HUD_LINE_CAPACITY = 256;
// Credit, fps, two help lines, the player, six opponents, label, count, slow motion, speed, time.
constexpr int32_t HUD_MAX_LINES = 17;

// The HUD's own author credit line.
extern const char* const HUD_CREDIT;

// One HUD line as it is printed: its place in screen pixels (left end, lower glyph edge) and style.
struct HudLine {
    float x;
    float y;
    TextStyle style;
    char text[HUD_LINE_CAPACITY];
};

// Formats this frame's HUD lines, in print order, from the race state; returns how many there are.
int32_t formatHudLines(HudLine lines[HUD_MAX_LINES]);
// Prints every HUD line, each as one vertex array; the caller has switched the 2D overlay on.
void drawHud();
