// A short line over every screen for a moment, telling the player what a settings key just did.
#pragma once

#include <cstdint>

constexpr uint32_t NOTICE_DURATION_MS = 2000;
// Where the notice is printed (left end, lower edge of the glyphs): the bottom-left corner, which no
// HUD line, panel or button of any screen reaches.
constexpr float NOTICE_X = 15.0f;
constexpr float NOTICE_Y = 748.0f;

struct Notice {
    char text[64];
    uint32_t shownAtMs;  // clock reading when it was put up
    bool shown;          // false until the first notice, and after one has run its time
};

// The notice on screen; empty at load, replaced by every showNotice.
extern Notice notice;

// Puts `text` up for NOTICE_DURATION_MS from clock reading nowMs.
void showNotice(const char* text, uint32_t nowMs);
// Draws the notice over the finished picture while its time lasts; every drawing frame, before it is shown.
void drawNotice(uint32_t nowMs, int32_t windowHeight);
