// The HUD: frame rate, key help, standings, the watched car, slow motion, speed and time left.
#pragma once

#include <cstdint>

#include "assets/bitmap_font.h"
#include "input/frame_record.h"
#include "race/race_world.h"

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

// Pixels of backing around a line's glyph cells: the standings, 20 pixels apart, get one strip without
// overlaps.
constexpr float HUD_BACKING_MARGIN = 2.0f;
constexpr float HUD_BACKING_OPACITY = 0.65f;  // of the black strip behind each line

// A rectangle in screen pixels, top-left corner and size.
struct HudBox {
    float x, y, width, height;
};

constexpr int32_t STANDINGS_LINES = 1 + OPPONENT_SLOTS;  // the player and every opponent
constexpr float STANDINGS_LINE_SPACING = 25.0f;

// Formats this frame's HUD lines, in print order, from the race state; returns how many there are.
int32_t formatHudLines(const RaceWorld& world, const FrameRecord& frame, HudLine lines[HUD_MAX_LINES]);
// The backing strip of one line: its glyph cells with a margin.
HudBox hudLineBox(const HudLine& line);
// Darkens the picture behind each line so that white text reads over anything; overlay only.
void drawHudBacking(const FrameRecord& frame, const HudLine* lines, int32_t count);
// Prints every HUD line, each as one vertex array; the caller has switched the 2D overlay on. The menu shows
// it so, over its panel.
void drawHud(const RaceWorld& world, const FrameRecord& frame);
// The race's HUD: every line over its backing, then the lines.
void drawRaceHud(const RaceWorld& world, const FrameRecord& frame);

// The race's checkpoint counts, most first, as lines from (x, y) down: the rank (equal counts share one, the
// player first among them, since a tie is won), the HUD's name and the count; the player's line is marked.
// Returns how many there are.
int32_t formatFinalStandings(const RaceWorld& world, HudLine lines[STANDINGS_LINES], float x, float y);
// Prints the final standings on a screen after the race.
void drawFinalStandings(const RaceWorld& world, const FrameRecord& frame, float x, float y);
