// Replays a journal with nothing shown and nothing drawn (the null render back end on the headless
// scripted display: no window, no display server, no GL) and prints one line of JSON saying how its last
// won and stored race ended, for a server that checks a submitted run:
//   {"ok":true,"won":…,"recordSaved":…,"name":"<the stored name's bytes in hex>","player":N,
//    "opponents":[{"name":"…","checkpoints":N},…],"raceFrames":N,"raceMilliseconds":N,"frames":N,
//    "platform":"…","raceStartFrame":N}
// or {"ok":false,"reason":"…"}. The race reported is the last one the player won and whose record was
// stored; when there is none, the last race decided (with "recordSaved":false), or none at all (zeros).
// "raceStartFrame" is the journal frame where that race begins (its NEW_RACE frame), so that a viewer can
// run the frames before it without showing them; -1 when no race was decided.
// Run from the folder that holds the game's doku/; the run plays in a folder of its own, as the replay
// tool's does. Exit status 0 whenever a verdict was printed, 2 for a wrong command line.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "input/bindings.h"
#include "platform/keyboard_map.h"
#include "platform/script.h"
#include "race/opponents.h"
#include "race/taxi.h"
#include "render/render.h"
#include "screens/high_score.h"
#include "shell/game_state.h"
#include "shell/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct RaceOutcome {
    bool decided = false;
    bool won = false;
    bool recordSaved = false;
    std::string name;  // the stored record's name bytes, up to its terminator
    int32_t player = 0;
    std::vector<std::pair<std::string, int32_t>> opponents;
    int raceFrames = 0;
    uint32_t raceMilliseconds = 0;
    int startFrame = -1;
};

// A JSON string of code page 1254 text, as UTF-8.
std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char ch : cp1254ToUtf8(text.c_str())) {
        const uint8_t c = uint8_t(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string hexOf(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", unsigned(uint8_t(c)));
        out += two;
    }
    return out;
}

// The verdict goes to the standard output the program started with; the game's own output, if any, goes to
// the standard error, so that the verdict is the one line a caller reads.
int verdictOut = -1;

void printVerdict(const std::string& json) {
    const std::string line = json + "\n";
    const int fd = verdictOut >= 0 ? verdictOut : 1;
    size_t at = 0;
    while (at < line.size()) {
        const ssize_t put = write(fd, line.data() + at, line.size() - at);
        if (put <= 0) break;
        at += size_t(put);
    }
}

int refuse(const std::string& reason) {
    printVerdict("{\"ok\":false,\"reason\":" + jsonText(reason) + "}");
    return 0;
}

// The name bytes of the record file in the current folder, up to the terminator; false when it is missing.
bool storedName(std::string* name) {
    std::FILE* f = std::fopen(HIGH_SCORE_PATH, "rb");
    if (!f) return false;
    char bytes[PLAYER_NAME_SIZE] = {};
    const size_t got = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    name->assign(bytes, strnlen(bytes, got));
    return true;
}

// Follows the replayed run frame by frame, from the state each frame is about to run.
class RaceWatcher {
public:
    explicit RaceWatcher(const Journal& journal) : journal(journal) {}

    void frameStarts(int frame) {
        const uint32_t clock = journal.frames[size_t(frame)].clockMs;
        if (previous == RACE_END) {
            // The race was judged in the last frame, before anything reset the world.
            current.decided = true;
            current.won = raceWorld.checkpointTracker.playerWins > 0;
            current.player = raceWorld.playerTaxi.checkpoints;
            current.opponents.clear();
            for (int32_t i = 0; i < raceWorld.opponentTable.count; ++i) {
                const Opponent& o = raceWorld.opponentTable.entries[i];
                current.opponents.push_back(
                    {std::string(o.name, strnlen(o.name, sizeof o.name)), o.taxi.checkpoints});
            }
            current.raceMilliseconds = lastRaceClock - firstRaceClock;
            lastDecided = current;
        }
        if (previous == SAVE_SCORE && current.decided) {
            current.recordSaved = storedName(&current.name);
            if (current.won && current.recordSaved) lastSaved = current;
            lastDecided = current;
        }
        if (gameState == SAVE_SCORE) {
            // Gone before the save, so that a record there afterwards is one this save wrote.
            std::error_code ignored;
            fs::remove(HIGH_SCORE_PATH, ignored);
        }
        if (gameState == NEW_RACE) {
            current = RaceOutcome();
            current.startFrame = frame;
        }
        if (gameState == RACING || gameState == RACE_END) {
            if (current.raceFrames == 0 && gameState == RACING) firstRaceClock = clock;
            if (gameState == RACING) ++current.raceFrames;
            lastRaceClock = clock;
        }
        previous = gameState;
    }

    // The last won race whose record was stored, else the last race decided.
    const RaceOutcome& outcome() const { return lastSaved.decided ? lastSaved : lastDecided; }

private:
    const Journal& journal;
    GameState previous = MENU;
    RaceOutcome current;
    RaceOutcome lastDecided;
    RaceOutcome lastSaved;
    uint32_t firstRaceClock = 0;
    uint32_t lastRaceClock = 0;
};

std::string verdictOf(const RaceOutcome& race, size_t frames, const std::string& platform) {
    std::string json = "{\"ok\":true";
    json += ",\"won\":" + std::string(race.won ? "true" : "false");
    json += ",\"recordSaved\":" + std::string(race.recordSaved ? "true" : "false");
    json += ",\"name\":\"" + hexOf(race.name) + "\"";
    json += ",\"player\":" + std::to_string(race.player);
    json += ",\"opponents\":[";
    for (size_t i = 0; i < race.opponents.size(); ++i) {
        if (i) json += ",";
        json += "{\"name\":" + jsonText(race.opponents[i].first) +
                ",\"checkpoints\":" + std::to_string(race.opponents[i].second) + "}";
    }
    json += "]";
    json += ",\"raceFrames\":" + std::to_string(race.raceFrames);
    json += ",\"raceMilliseconds\":" + std::to_string(race.raceMilliseconds);
    json += ",\"frames\":" + std::to_string(frames);
    json += ",\"platform\":" + jsonText(platform);
    json += ",\"raceStartFrame\":" + std::to_string(race.startFrame);
    return json + "}";
}

bool wholeNumber(const char* text, unsigned long* value) {
    char* end = nullptr;
    if (!*text || *text == '-') return false;
    *value = std::strtoul(text, &end, 10);
    return *end == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = nullptr;
    unsigned long maxFrames = 0;
    bool limited = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--max-frames") == 0 && i + 1 < argc &&
            wholeNumber(argv[i + 1], &maxFrames)) {
            limited = true;
            ++i;
        } else if (!path && argv[i][0] != '-') {
            path = argv[i];
        } else {
            path = nullptr;
            break;
        }
    }
    if (!path) {
        std::fprintf(stderr, "usage: zarvola_verify [--max-frames N] JOURNAL\n");
        return 2;
    }
    verdictOut = dup(1);
    if (verdictOut >= 0) dup2(2, 1);

    Journal journal;
    if (!loadJournal(&journal, path)) return refuse("the journal cannot be read");
    if (limited && journal.frames.size() > maxFrames)
        return refuse("the journal has " + std::to_string(journal.frames.size()) + " frames, more than " +
                      std::to_string(maxFrames));
    if (!journal.bindings.empty()) {
        std::vector<BindingProblem> problems;
        readBindingText(journal.bindings, &problems);
        if (!problems.empty())
            return refuse("the journal's key bindings cannot be read: line " +
                          std::to_string(problems[0].line) + ": " + problems[0].reason);
    }

    std::string why;
    std::error_code ignored;
    const fs::path gameFolder = fs::current_path(ignored);
    if (!fs::is_directory("doku", ignored)) return refuse("no doku/ folder in the current folder");
    const fs::path scratch = makeScratchFolder(&why);
    if (scratch.empty() || !enterScratchFolder(scratch, &why)) {
        fs::current_path(gameFolder, ignored);
        if (!scratch.empty()) fs::remove_all(scratch, ignored);
        return refuse("cannot make a folder of its own for the replay: " + why);
    }
    // Nothing is recorded, nothing is heard.
    unsetenv("ZARVOLA_JOURNAL");
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    RaceWatcher watcher(journal);
    scriptOnFrameStart([&](int frame) { watcher.frameStarts(frame); });
    renderUseBackend(RENDER_BACKEND_NULL);
    scriptLoad(journal);
    gameMain();
    fs::current_path(gameFolder, ignored);
    fs::remove_all(scratch, ignored);
    printVerdict(verdictOf(watcher.outcome(), journal.frames.size(), journal.platform));
    return 0;
}
