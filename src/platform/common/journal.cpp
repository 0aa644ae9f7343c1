// Journals on disk: a small binary file of frames, so a recorded run can be replayed later.
#include "platform/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstring>

namespace {
// A whole journal, saved at once: the frame count comes first, then the pointer's start, the bindings and
// the name of the platform that recorded it.
constexpr char MAGIC[8] = {'Z', 'V', 'J', 'O', 'U', 'R', 'N', '7'};
// A journal written as the run goes: no count, frames to the end of the file.
constexpr char MAGIC_STREAMED[8] = {'Z', 'V', 'J', 'O', 'U', 'R', 'N', '8'};
// The same without the platform's name: the formats before it was kept, and still the one written for a
// journal whose platform is unknown (one a test or a tool put together), so that such files stay as
// they were.
constexpr char MAGIC_WITHOUT_PLATFORM[8] = {'Z', 'V', 'J', 'O', 'U', 'R', 'N', '5'};
constexpr char MAGIC_STREAMED_WITHOUT_PLATFORM[8] = {'Z', 'V', 'J', 'O', 'U', 'R', 'N', '6'};
// The formats before the bindings were kept: the same, without them.
constexpr char MAGIC_WITHOUT_BINDINGS[8] = {'Z', 'V', 'J', 'O', 'U', 'R', 'N', '3'};
constexpr char MAGIC_STREAMED_WITHOUT_BINDINGS[8] = {'Z', 'V', 'J', 'O', 'U', 'R', 'N', '4'};
// The format before the gamepad: whole, its frames without the pad's fields.
constexpr char MAGIC_WITHOUT_GAMEPAD[8] = {'Z', 'V', 'J', 'O', 'U', 'R', 'N', '2'};

// What a file's magic says of the rest of it.
struct Layout {
    const char* magic;
    bool streamed;
    bool withGamepad;
    bool withBindings;
    bool withPlatform;
};
constexpr Layout LAYOUTS[] = {
    {MAGIC, false, true, true, true},
    {MAGIC_STREAMED, true, true, true, true},
    {MAGIC_WITHOUT_PLATFORM, false, true, true, false},
    {MAGIC_STREAMED_WITHOUT_PLATFORM, true, true, true, false},
    {MAGIC_WITHOUT_BINDINGS, false, true, false, false},
    {MAGIC_STREAMED_WITHOUT_BINDINGS, true, true, false, false},
    {MAGIC_WITHOUT_GAMEPAD, false, false, false, false},
};
constexpr int32_t LAST_EVENT_WITHOUT_GAMEPAD = WINDOW_EVENT_CHAR;
// Guards against a damaged file asking for absurd allocations.
constexpr uint32_t MAX_FRAMES = 50000000;
constexpr uint32_t MAX_EVENTS_PER_FRAME = 4096;
// The whole binding table as text takes a few kilobytes.
constexpr uint32_t MAX_BINDINGS_SIZE = 1 << 16;
// A platform's name is a word.
constexpr uint32_t MAX_PLATFORM_SIZE = 64;
constexpr uint32_t FLUSH_INTERVAL_MS = 1000;

template <typename T>
bool put(std::FILE* f, const T& v) {
    return std::fwrite(&v, sizeof v, 1, f) == 1;
}

// A length, then that many bytes.
bool putText(std::FILE* f, const std::string& text) {
    return put(f, uint32_t(text.size())) &&
           (text.empty() || std::fwrite(text.data(), text.size(), 1, f) == 1);
}

bool platformKnown(const std::string& platform) {
    return !platform.empty() && platform != UNKNOWN_PLATFORM;
}

// The header's end: the pointer's start, the bindings and, when it is known, the platform's name, each
// text's length first.
bool putHeaderEnd(std::FILE* f, int32_t pointerStartX, int32_t pointerStartY, const std::string& bindings,
                  const std::string& platform) {
    return bindings.size() <= MAX_BINDINGS_SIZE && platform.size() <= MAX_PLATFORM_SIZE &&
           put(f, pointerStartX) && put(f, pointerStartY) && putText(f, bindings) &&
           (!platformKnown(platform) || putText(f, platform));
}

bool putFrame(std::FILE* f, const JournalFrame& frame) {
    bool ok = put(f, uint32_t(frame.events.size()));
    for (const WindowEvent& e : frame.events)
        ok = ok && put(f, int32_t(e.type)) && put(f, e.width) && put(f, e.height) && put(f, e.key);
    return ok && std::fwrite(frame.keyboard, sizeof frame.keyboard, 1, f) == 1 && put(f, frame.mouse) &&
           put(f, frame.joystick) && put(f, uint8_t(frame.joystickPlugged)) &&
           put(f, uint8_t(frame.focused)) && put(f, frame.clockMs) && put(f, uint8_t(frame.gamepadPlugged)) &&
           put(f, frame.gamepad.buttons) && put(f, frame.gamepad.axes);
}

// Reads a file field by field, telling a file that simply ends apart from one that ends inside a frame.
class Reader {
public:
    explicit Reader(std::FILE* f) : f(f) {}
    template <typename T>
    bool get(T* v) {
        return bytes(v, sizeof *v);
    }
    bool bytes(void* to, size_t size) {
        const size_t got = std::fread(to, 1, size, f);
        read += got;
        return got == size;
    }
    bool cut() const { return std::feof(f) && !std::ferror(f); }
    size_t read = 0;  // bytes read so far

private:
    std::FILE* f;
};

// A length, then that many bytes; false when the length is over `limit` or the bytes are cut short.
bool getText(Reader& in, uint32_t limit, std::string* text) {
    uint32_t size = 0;
    if (!in.get(&size) || size > limit) return false;
    text->resize(size);
    return size == 0 || in.bytes(&(*text)[0], size);
}

enum FrameRead { FRAME_READ, FRAME_CUT, FRAME_DAMAGED };

FrameRead getFrame(Reader& in, bool withGamepad, JournalFrame* frame) {
    const int32_t lastEvent = withGamepad ? int32_t(WINDOW_EVENT_FOCUS_GAINED) : LAST_EVENT_WITHOUT_GAMEPAD;
    uint32_t events = 0;
    bool ok = in.get(&events);
    if (ok && events > MAX_EVENTS_PER_FRAME) return FRAME_DAMAGED;
    for (uint32_t k = 0; ok && k < events; ++k) {
        WindowEvent e = {};
        int32_t type = 0;
        ok = in.get(&type) && in.get(&e.width) && in.get(&e.height) && in.get(&e.key);
        if (ok && (type < 0 || type > lastEvent)) return FRAME_DAMAGED;
        e.type = WindowEventType(type);
        frame->events.push_back(e);
    }
    uint8_t plugged = 0, focused = 0;
    ok = ok && in.bytes(frame->keyboard, sizeof frame->keyboard) && in.get(&frame->mouse) &&
         in.get(&frame->joystick) && in.get(&plugged) && in.get(&focused) && in.get(&frame->clockMs);
    frame->joystickPlugged = plugged != 0;
    frame->focused = focused != 0;
    if (withGamepad) {
        uint8_t padPlugged = 0;
        ok = ok && in.get(&padPlugged) && in.get(&frame->gamepad.buttons) && in.get(&frame->gamepad.axes);
        frame->gamepadPlugged = padPlugged != 0;
    }
    if (ok) return FRAME_READ;
    return in.cut() ? FRAME_CUT : FRAME_DAMAGED;
}

bool loadFrom(std::FILE* f, Journal* loaded, const std::string& path) {
    Reader in(f);
    char magic[sizeof MAGIC];
    if (!in.bytes(magic, sizeof magic)) return false;
    const Layout* layout = nullptr;
    for (const Layout& l : LAYOUTS)
        if (std::memcmp(magic, l.magic, sizeof magic) == 0) layout = &l;
    if (!layout) return false;
    const bool streamed = layout->streamed;
    const bool withGamepad = layout->withGamepad;
    uint32_t count = 0;
    if (!streamed && (!in.get(&count) || count > MAX_FRAMES)) return false;
    if (!in.get(&loaded->pointerStartX) || !in.get(&loaded->pointerStartY)) return false;
    // A header cut short is damage even in a streamed file: the run wrote it whole before any frame.
    if (layout->withBindings && !getText(in, MAX_BINDINGS_SIZE, &loaded->bindings)) return false;
    loaded->platform = UNKNOWN_PLATFORM;
    if (layout->withPlatform && !getText(in, MAX_PLATFORM_SIZE, &loaded->platform)) return false;
    for (uint32_t i = 0; streamed || i < count; ++i) {
        const size_t frameStart = in.read;
        JournalFrame frame;
        switch (getFrame(in, withGamepad, &frame)) {
            case FRAME_READ:
                break;
            case FRAME_CUT:
                // A whole journal claims its frames; one written as it went ends where the run stopped.
                if (!streamed) return false;
                if (in.read > frameStart)
                    std::fprintf(stderr, "Journal %s: its last frame is cut short; it is left out\n",
                                 path.c_str());
                return true;
            case FRAME_DAMAGED:
                return false;
        }
        if (loaded->frames.size() >= MAX_FRAMES) return false;
        loaded->frames.push_back(std::move(frame));
    }
    return true;
}
}  // namespace

bool saveJournal(const Journal& journal, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const char* magic = platformKnown(journal.platform) ? MAGIC : MAGIC_WITHOUT_PLATFORM;
    bool ok =
        std::fwrite(magic, sizeof MAGIC, 1, f) == 1 && put(f, uint32_t(journal.frames.size())) &&
        putHeaderEnd(f, journal.pointerStartX, journal.pointerStartY, journal.bindings, journal.platform);
    for (const JournalFrame& frame : journal.frames) ok = ok && putFrame(f, frame);
    return std::fclose(f) == 0 && ok;
}

bool loadJournal(Journal* journal, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    Journal loaded;
    const bool ok = loadFrom(f, &loaded, path);
    std::fclose(f);
    if (ok) *journal = std::move(loaded);
    return ok;
}

bool JournalWriter::open(const std::string& path, int32_t pointerStartX, int32_t pointerStartY,
                         const std::string& bindings, const std::string& platform) {
    close();
#ifdef _WIN32
    file = std::fopen(path.c_str(), "wb");
#else
    // Without O_NONBLOCK, a FIFO with no reader would hold the game in open() for ever; nothing but a
    // regular file is taken, and it is cut to nothing only once that is known.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat info;
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ftruncate(fd, 0) != 0 || !(file = fdopen(fd, "wb"))) {
        ::close(fd);
        return false;
    }
#endif
    if (!file) return false;
    // Big enough for a second of frames, so that the flushes, not the buffer, say when data goes out.
    buffer.resize(1 << 16);
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    const char* magic = platformKnown(platform) ? MAGIC_STREAMED : MAGIC_STREAMED_WITHOUT_PLATFORM;
    ok = std::fwrite(magic, sizeof MAGIC_STREAMED, 1, file) == 1 &&
         putHeaderEnd(file, pointerStartX, pointerStartY, bindings, platform);
    flushedAtMs = 0;
    return ok;
}

bool JournalWriter::write(const JournalFrame& frame) {
    if (!file) return false;
    ok = ok && putFrame(file, frame);
    // Unsigned difference: right across the clock's wrap.
    if (ok && frame.clockMs - flushedAtMs >= FLUSH_INTERVAL_MS) {
        ok = std::fflush(file) == 0;
        flushedAtMs = frame.clockMs;
    }
    return ok;
}

bool JournalWriter::flush() {
    if (!file) return false;
    ok = ok && std::fflush(file) == 0;
    return ok;
}

bool JournalWriter::close() {
    if (!file) return ok;
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    return ok;
}
