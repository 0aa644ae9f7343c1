// Journals on disk: a small binary file of frames, so a recorded run can be replayed later.
#include "platform/journal.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr char MAGIC[8] = {'Z', 'V', 'J', 'O', 'U', 'R', 'N', '3'};
// The format before the gamepad: the same frames without its fields.
constexpr char MAGIC_WITHOUT_GAMEPAD[8] = {'Z', 'V', 'J', 'O', 'U', 'R', 'N', '2'};
constexpr int32_t LAST_EVENT_WITHOUT_GAMEPAD = WINDOW_EVENT_CHAR;
// Guards against a damaged file asking for absurd allocations.
constexpr uint32_t MAX_FRAMES = 50000000;
constexpr uint32_t MAX_EVENTS_PER_FRAME = 4096;

template <typename T>
bool put(std::FILE* f, const T& v) {
    return std::fwrite(&v, sizeof v, 1, f) == 1;
}
template <typename T>
bool get(std::FILE* f, T* v) {
    return std::fread(v, sizeof *v, 1, f) == 1;
}
}  // namespace

bool saveJournal(const Journal& journal, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(MAGIC, sizeof MAGIC, 1, f) == 1 && put(f, uint32_t(journal.frames.size())) &&
              put(f, journal.pointerStartX) && put(f, journal.pointerStartY);
    for (const JournalFrame& frame : journal.frames) {
        if (!ok) break;
        ok = put(f, uint32_t(frame.events.size()));
        for (const WindowEvent& e : frame.events)
            ok = ok && put(f, int32_t(e.type)) && put(f, e.width) && put(f, e.height) && put(f, e.key);
        ok = ok && std::fwrite(frame.keyboard, sizeof frame.keyboard, 1, f) == 1 && put(f, frame.mouse) &&
             put(f, frame.joystick) && put(f, uint8_t(frame.joystickPlugged)) &&
             put(f, uint8_t(frame.focused)) && put(f, frame.clockMs) &&
             put(f, uint8_t(frame.gamepadPlugged)) && put(f, frame.gamepad.buttons) &&
             put(f, frame.gamepad.axes);
    }
    return std::fclose(f) == 0 && ok;
}

bool loadJournal(Journal* journal, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char magic[sizeof MAGIC];
    uint32_t count = 0;
    bool ok = std::fread(magic, sizeof magic, 1, f) == 1;
    const bool withGamepad = ok && std::memcmp(magic, MAGIC, sizeof MAGIC) == 0;
    ok = ok && (withGamepad || std::memcmp(magic, MAGIC_WITHOUT_GAMEPAD, sizeof MAGIC) == 0) &&
         get(f, &count) && count <= MAX_FRAMES;
    const int32_t lastEvent = withGamepad ? int32_t(WINDOW_EVENT_FOCUS_GAINED) : LAST_EVENT_WITHOUT_GAMEPAD;
    Journal loaded;
    ok = ok && get(f, &loaded.pointerStartX) && get(f, &loaded.pointerStartY);
    for (uint32_t i = 0; ok && i < count; ++i) {
        JournalFrame frame;
        uint32_t events = 0;
        ok = get(f, &events) && events <= MAX_EVENTS_PER_FRAME;
        for (uint32_t k = 0; ok && k < events; ++k) {
            WindowEvent e = {};
            int32_t type = 0;
            ok = get(f, &type) && get(f, &e.width) && get(f, &e.height) && get(f, &e.key) && type >= 0 &&
                 type <= lastEvent;
            e.type = WindowEventType(type);
            frame.events.push_back(e);
        }
        uint8_t plugged = 0, focused = 0;
        ok = ok && std::fread(frame.keyboard, sizeof frame.keyboard, 1, f) == 1 && get(f, &frame.mouse) &&
             get(f, &frame.joystick) && get(f, &plugged) && get(f, &focused) && get(f, &frame.clockMs);
        frame.joystickPlugged = plugged != 0;
        frame.focused = focused != 0;
        if (withGamepad) {
            uint8_t padPlugged = 0;
            ok = ok && get(f, &padPlugged) && get(f, &frame.gamepad.buttons) && get(f, &frame.gamepad.axes);
            frame.gamepadPlugged = padPlugged != 0;
        }
        if (ok) loaded.frames.push_back(std::move(frame));
    }
    std::fclose(f);
    if (ok) *journal = std::move(loaded);
    return ok;
}
