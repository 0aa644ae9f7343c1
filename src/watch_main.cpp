// Watching a race from a record board in the browser (index.html?watch=ID): the race's journal, fetched by
// the page, plays through the scripted backend on the page's canvas, so the watcher's keys, pointer and
// pad do nothing to it. The frames before the race run at once without being drawn; the race then runs one
// journal frame per animation frame up to the screen that ends it (the name entry of a won race, with the
// name as it was typed, or the game-over screen), where it stops and tells the page the standings.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/journal.h"
#include "platform/script.h"
#include "race/opponents.h"
#include "race/taxi.h"
#include "shell/game_state.h"
#include "shell/player_controls.h"

namespace {
// Where the page puts the journal before the program starts.
constexpr const char* JOURNAL_PATH = "/watch/race.journal";
// The frames before the race run in bursts this long, so that the page still answers between them.
constexpr double BURST_MS = 40.0;

Journal journal;
int raceStart = -1;  // the journal frame where the race begins; -1: not known, everything is shown
bool shown = false;

EM_JS(int, pageRaceStart, (), {
    var w = Module.zarvolaWatch;
    return w && typeof w.startFrame == 'number' ? w.startFrame | 0 : -1;
});

// While `drop` holds, WebGL's draw calls do nothing (buffers and textures are still made, so the frames that
// follow draw as they would have): a hidden frame costs only its logic.
EM_JS(void, dropDraws, (int drop), {
    if (typeof GLctx == 'undefined' || !GLctx) return;
    if (drop && !GLctx.zarvolaDropped) {
        var none = function(){};
        GLctx.drawArrays = none;
        GLctx.drawElements = none;
        GLctx.clear = none;
        GLctx.zarvolaDropped = true;
    } else if (!drop && GLctx.zarvolaDropped) {
        delete GLctx.drawArrays;
        delete GLctx.drawElements;
        delete GLctx.clear;
        delete GLctx.zarvolaDropped;
    }
});

// The standings as the race left them, for the page: {"frame":N,"reached":…,"player":N,
// "opponents":[{"name":"…","checkpoints":N},…]} (the drivers' names are plain ASCII).
std::string standings(int frame, bool reached) {
    std::string json = "{\"frame\":" + std::to_string(frame) +
                       ",\"reached\":" + (reached ? "true" : "false") +
                       ",\"player\":" + std::to_string(raceWorld.playerTaxi.checkpoints) + ",\"opponents\":[";
    for (int32_t i = 0; i < raceWorld.opponentTable.count; ++i) {
        const Opponent& o = raceWorld.opponentTable.entries[i];
        if (i) json += ",";
        json += "{\"name\":\"" + std::string(o.name) +
                "\",\"checkpoints\":" + std::to_string(o.taxi.checkpoints) + "}";
    }
    return json + "]}";
}

void finish(bool reached) {
    emscripten_cancel_main_loop();
    dropDraws(0);
    const std::string json = standings(scriptFrameIndex(), reached);
    EM_ASM(
        {
            if (Module.zarvolaWatchEnded) Module.zarvolaWatchEnded(JSON.parse(UTF8ToString($0)));
        },
        json.c_str());
}

void frame() {
    const double began = emscripten_get_now();
    for (;;) {
        // The race's own first frame only sets it up and draws nothing: it is hidden too.
        const bool hidden = scriptFrameIndex() + 1 <= raceStart;
        dropDraws(hidden);
        const GameState ran = gameState;
        if (!gameFrame()) return finish(false);
        if (hidden) {
            if (emscripten_get_now() - began < BURST_MS) continue;
            return;
        }
        if (!shown) {
            // The race's first frame is the first the watcher sees.
            shown = true;
            EM_ASM({
                if (Module.zarvolaFirstFrame) Module.zarvolaFirstFrame();
            });
        }
        // The name entry's last frame shows the name as it was typed; the game-over screen is there at once.
        if ((ran == NAME_ENTRY && gameState != NAME_ENTRY) || ran == GAME_OVER) return finish(true);
        return;
    }
}
}  // namespace

int main() {
    char name[] = "zarvola";
    char renderer[] = "--renderer=gles2";
    char* argv[] = {name, renderer, nullptr};
    if (!loadJournal(&journal, JOURNAL_PATH) || !applyCommandLine(2, argv)) {
        std::fprintf(stderr, "zarvola: the race's journal cannot be read\n");
        EM_ASM({
            if (Module.zarvolaFailed) Module.zarvolaFailed();
        });
        return 0;
    }
    raceStart = pageRaceStart();
    scriptLoad(journal);
    if (!gameStartUp()) {
        EM_ASM({
            if (Module.zarvolaFailed) Module.zarvolaFailed();
        });
        return 0;
    }
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
