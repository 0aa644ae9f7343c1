// The HUD lines, formatted with printf's rules from the race state and printed over the picture.
#include "screens/hud.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "assets/screen_sprites.h"
#include "race/race_world.h"
#include "render/render.h"
#include "scene/camera.h"
#include "screens/buttons.h"

const char* const HUD_CREDIT = "Created by Zarvola team";

namespace {

class HudWriter {
public:
    explicit HudWriter(HudLine* lines) : lines(lines) {}

    template <typename... Args>
    void add(float x, float y, TextStyle style, const char* format, Args... args) {
        HudLine& line = lines[count++];
        line.x = x;
        line.y = y;
        line.style = style;
        std::snprintf(line.text, sizeof line.text, format, args...);
    }

    int32_t count = 0;

private:
    HudLine* lines;
};

}  // namespace

int32_t formatHudLines(const RaceWorld& world, const FrameRecord& frame, HudLine lines[HUD_MAX_LINES]) {
    const Taxi& playerTaxi = world.playerTaxi;
    const OpponentTable& opponentTable = world.opponentTable;
    HudWriter hud(lines);
    hud.add(750.0f, 15.0f, NORMAL_TEXT, "%s", HUD_CREDIT);
    hud.add(15.0f, 15.0f, NORMAL_TEXT, "Fps : %0.f", double(frame.fps));
    hud.add(15.0f, 35.0f, NORMAL_TEXT, "%s", frame.help.controls);
    hud.add(15.0f, 55.0f, NORMAL_TEXT, "%s", frame.help.nextCar);
    hud.add(15.0f, 75.0f, NORMAL_TEXT, "Oyuncu : %d", playerTaxi.checkpoints);
    int32_t count = opponentTable.count;
    if (count > OPPONENT_SLOTS) count = OPPONENT_SLOTS;
    for (int32_t i = 0; i < count; ++i) {
        const Opponent& opponent = opponentTable.entries[i];
        hud.add(15.0f, 95.0f + 20.0f * float(i), NORMAL_TEXT, "%.*s : %d", OPPONENT_NAME_SIZE, opponent.name,
                opponent.taxi.checkpoints);
    }
    int32_t watchedCheckpoints = playerTaxi.checkpoints;
    if (viewTarget == 0) {
        hud.add(15.0f, 300.0f, LARGE_TEXT, "%s", "OYUNCU");
    } else if (viewTarget <= uint32_t(OPPONENT_SLOTS)) {
        const Opponent& watched = opponentTable.entries[viewTarget - 1];
        hud.add(15.0f, 300.0f, LARGE_TEXT, "%.*s", OPPONENT_NAME_SIZE, watched.name);
        watchedCheckpoints = watched.taxi.checkpoints;
    }
    hud.add(15.0f, 350.0f, LARGE_TEXT, "  %d", watchedCheckpoints);
    if (frame.slowMotion) hud.add(350.0f, 50.0f, LARGE_TEXT, "%s", "SLOW MOTION!!!");
    // The factor is the float nearest 0.1, a little above one tenth. The product is printed as it stands:
    // rounded to a float first, an exact ...5 (765 becomes 76.5) would go to the even neighbour.
    const double tenths = double(speedometerValue) * double(0.1f);
    hud.add(870.0f, 700.0f, NORMAL_TEXT, "%0.f", tenths);
    hud.add(470.0f, 15.0f, NORMAL_TEXT, "Time : %0.f", double(world.raceClock.remaining));
    return hud.count;
}

HudBox hudLineBox(const HudLine& line) {
    const float scale = line.style == LARGE_TEXT ? 1.8f : 1.0f;
    const float glyphs = float(std::strlen(line.text));
    HudBox box;
    box.x = line.x - HUD_BACKING_MARGIN;
    box.y = line.y - GLYPH_SIZE * scale - HUD_BACKING_MARGIN;
    box.width = ((glyphs - 1.0f) * GLYPH_ADVANCE + GLYPH_SIZE) * scale + 2.0f * HUD_BACKING_MARGIN;
    box.height = GLYPH_SIZE * scale + 2.0f * HUD_BACKING_MARGIN;
    return box;
}

void drawHudBacking(const FrameRecord& frame, const HudLine* lines, int32_t count) {
    // The text blend, src² + dst·(1 − src), only ever lightens: white text over a white kerb or a bright sky
    // has nothing to stand out from. A translucent black strip under each line gives it that.
    renderBlend(BLEND_ALPHA);
    renderColour(0.0f, 0.0f, 0.0f, HUD_BACKING_OPACITY);
    for (int32_t i = 0; i < count; ++i) {
        if (!lines[i].text[0]) continue;
        const HudBox box = hudLineBox(lines[i]);
        // Texture 0 has no image, so the quad is drawn in the plain colour.
        drawScreenQuad(0, frame.height, box.x, box.y, box.width, box.height);
    }
    renderColour(1.0f, 1.0f, 1.0f, 1.0f);
    renderBlend(BLEND_OFF);
}

namespace {

// Every frame prints these: one vertex array a line, where a list call a glyph would cost more.
void printHudLines(const FrameRecord& frame, const HudLine* lines, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        bitmapFont.printArray(frame.height, lines[i].x, lines[i].y, lines[i].style, 0.0f, lines[i].text);
}

}  // namespace

void drawRaceHud(const RaceWorld& world, const FrameRecord& frame) {
    HudLine lines[HUD_MAX_LINES];
    const int32_t count = formatHudLines(world, frame, lines);
    drawHudBacking(frame, lines, count);
    printHudLines(frame, lines, count);
}

void drawHud(const RaceWorld& world, const FrameRecord& frame) {
    HudLine lines[HUD_MAX_LINES];
    printHudLines(frame, lines, formatHudLines(world, frame, lines));
}

int32_t formatFinalStandings(const RaceWorld& world, HudLine lines[STANDINGS_LINES], float x, float y) {
    const OpponentTable& opponentTable = world.opponentTable;
    struct Entry {
        const char* name;
        int32_t nameSize;
        int32_t checkpoints;
        bool player;
    };
    Entry entries[STANDINGS_LINES];
    int32_t count = 0;
    entries[count++] = {"Oyuncu", 6, world.playerTaxi.checkpoints, true};
    const int32_t opponents = std::min(opponentTable.count, OPPONENT_SLOTS);
    for (int32_t i = 0; i < opponents; ++i) {
        const Opponent& opponent = opponentTable.entries[i];
        entries[count++] = {opponent.name, OPPONENT_NAME_SIZE, opponent.taxi.checkpoints, false};
    }
    // Stable: the player, listed first, stays ahead of the opponents it tied with.
    std::stable_sort(entries, entries + count,
                     [](const Entry& a, const Entry& b) { return a.checkpoints > b.checkpoints; });
    HudWriter standings(lines);
    int32_t rank = 1;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0 && entries[i].checkpoints < entries[i - 1].checkpoints) rank = i + 1;
        const Entry& e = entries[i];
        standings.add(x, y + STANDINGS_LINE_SPACING * float(i), NORMAL_TEXT, "%s%d. %.*s : %d%s",
                      e.player ? "> " : "  ", rank, e.nameSize, e.name, e.checkpoints, e.player ? " <" : "");
    }
    return standings.count;
}

void drawFinalStandings(const RaceWorld& world, const FrameRecord& frame, float x, float y) {
    HudLine lines[STANDINGS_LINES];
    const int32_t count = formatFinalStandings(world, lines, x, y);
    for (int32_t i = 0; i < count; ++i)
        bitmapFont.print(frame.height, lines[i].x, lines[i].y, lines[i].style, 0.0f, lines[i].text);
}
