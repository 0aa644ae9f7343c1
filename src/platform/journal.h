// A journal: everything the platform hands the game, frame by frame, so that a run can be replayed exactly.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

struct JournalFrame {
    std::vector<WindowEvent> events;  // delivered before this frame runs
    uint8_t keyboard[KEYBOARD_SNAPSHOT_SIZE] = {};
    MouseSnapshot mouse = {};
    JoystickSnapshot joystick = {};
    bool joystickPlugged = false;
    GamepadSnapshot gamepad = {};
    bool gamepadPlugged = false;  // a mapped controller was read in this frame
    bool focused = true;          // false: every device is lost for this frame
    uint32_t clockMs = 0;         // what the millisecond clock reads during this frame
};

// What a journal from before the platform was named says of it.
constexpr const char* UNKNOWN_PLATFORM = "unknown";
// The platform this build records on: "linux", "windows" or "web".
#if defined(_WIN32)
constexpr const char* RECORDING_PLATFORM = "windows";
#elif defined(__EMSCRIPTEN__)
constexpr const char* RECORDING_PLATFORM = "web";
#else
constexpr const char* RECORDING_PLATFORM = "linux";
#endif

struct Journal {
    std::vector<JournalFrame> frames;
    int32_t pointerStartX = 0;  // where the system pointer stood when the game took the mouse
    int32_t pointerStartY = 0;
    // The key bindings the run played with, as the settings file's [keys] lines; empty in a journal from
    // before they were kept, which replays with the defaults.
    std::string bindings{};
    // The platform that recorded the run (RECORDING_PLATFORM there); UNKNOWN_PLATFORM in an older journal.
    std::string platform = UNKNOWN_PLATFORM;
};

// A whole journal in one file, its frames counted in the header; a file cut short is damaged.
bool saveJournal(const Journal& journal, const std::string& path);
// Loads either kind of file: a whole one or one written as the run went, which ends where the run
// stopped; a frame cut short at its end is left out, with a note on stderr. The older formats (without
// the bindings, without the gamepad) load too. False, leaving `journal` alone, for a missing or damaged
// file, one whose bindings are cut short or too long among them.
bool loadJournal(Journal* journal, const std::string& path);

// Writes a journal as the run goes, so that a crash loses only its last moment: the frames are buffered
// and put on disk about once a second of the journal's clock, never held whole in memory.
class JournalWriter {
public:
    JournalWriter() = default;
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;
    ~JournalWriter() { close(); }
    // Starts the file afresh, naming the platform that records when it is known. False when it cannot be
    // made, or when something other than a regular file (a FIFO, a device, a folder) has the name: that is
    // never opened in a way that could wait.
    bool open(const std::string& path, int32_t pointerStartX, int32_t pointerStartY,
              const std::string& bindings, const std::string& platform = UNKNOWN_PLATFORM);
    bool isOpen() const { return file != nullptr; }
    // Appends one frame. False once anything could not be written.
    bool write(const JournalFrame& frame);
    // Puts every frame written so far on disk (out of the program's hands, into the system's); false once
    // anything was lost.
    bool flush();
    // Puts everything on disk and closes the file; false when something was lost.
    bool close();

private:
    std::FILE* file = nullptr;
    std::vector<char> buffer;  // the file's, big enough for a second of frames
    bool ok = true;
    uint32_t flushedAtMs = 0;  // the clock of the frame after which the file was last flushed
};
