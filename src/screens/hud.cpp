// The HUD lines, formatted with printf's rules from the race state and printed over the picture.
#include "screens/hud.h"

#include <cstdio>

#include "platform/gl_window.h"
#include "race/opponents.h"
#include "race/race_clock.h"
#include "race/taxi.h"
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

int32_t formatHudLines(HudLine lines[HUD_MAX_LINES]) {
    HudWriter hud(lines);
    const FrameClock& clock = glWindow.clock;
    hud.add(750.0f, 15.0f, NORMAL_TEXT, "%s", HUD_CREDIT);
    hud.add(15.0f, 15.0f, NORMAL_TEXT, "Fps : %0.f", double(clock.fps));
    hud.add(15.0f, 35.0f, NORMAL_TEXT, "%s", "C-Camera,K-Horn,L.CTRL-Slow motion");
    hud.add(15.0f, 55.0f, NORMAL_TEXT, "%s", "V- Other Car view");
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
    if (clock.slowMotion) hud.add(350.0f, 50.0f, LARGE_TEXT, "%s", "SLOW MOTION!!!");
    // The factor is the float nearest 0.1, a little above one tenth. The product is printed as it stands:
    // rounded to a float first, an exact ...5 (765 becomes 76.5) would go to the even neighbour.
    const double tenths = double(speedometerValue) * double(0.1f);
    hud.add(870.0f, 700.0f, NORMAL_TEXT, "%0.f", tenths);
    hud.add(470.0f, 15.0f, NORMAL_TEXT, "Time : %0.f", double(raceClock.remaining));
    return hud.count;
}

void drawHud() {
    HudLine lines[HUD_MAX_LINES];
    const int32_t count = formatHudLines(lines);
    // Every frame prints these: one vertex array a line, where a list call a glyph would cost more.
    for (int32_t i = 0; i < count; ++i)
        bitmapFont.printArray(glWindow.height, lines[i].x, lines[i].y, lines[i].style, 0.0f, lines[i].text);
}
