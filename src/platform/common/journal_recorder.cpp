// The recorder behind ZARVOLA_JOURNAL and the record board's copy of the run, kept by the event layer: each
// frame goes to the file as soon as it is complete.
#include "platform/common/journal_recorder.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

void JournalRecorder::pointerStart(int32_t x, int32_t y) {
    pointerX = x;
    pointerY = y;
}

void JournalRecorder::bindings(const std::string& lines) {
    keyLines = lines;
}

void JournalRecorder::recordTo(const std::string& file) {
    if (state == NOT_STARTED) path = file;
}

std::string JournalRecorder::onDisk() {
    if (state == RECORDING) return writer.flush() ? path : "";
    return whole ? path : "";
}

void JournalRecorder::event(const WindowEvent& e) {
    if (state != OFF && e.type != WINDOW_EVENT_QUIT) eventsSinceFrame.push_back(e);
}

void JournalRecorder::commit(const JournalFrame& frame) {
    if (state == NOT_STARTED) {
        if (const char* named = std::getenv("ZARVOLA_JOURNAL"); named && named[0]) path = named;
        const bool wanted = !path.empty();
        state =
            wanted && writer.open(path, pointerX, pointerY, keyLines, RECORDING_PLATFORM) ? RECORDING : OFF;
        struct stat info;
        if (wanted && state == OFF && stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            std::fprintf(stderr, "Could not write the journal %s: it is not a regular file\n", path.c_str());
        else if (wanted && state == OFF)
            std::fprintf(stderr, "Could not write the journal %s\n", path.c_str());
    }
    if (state == RECORDING && !writer.write(frame)) {
        std::fprintf(stderr, "Could not write the journal %s\n", path.c_str());
        writer.close();
        state = OFF;
    }
}

void JournalRecorder::beginFrame(uint32_t clockMs, bool focused, bool joystickPlugged) {
    if (inFrame) commit(recording);
    recording = JournalFrame();
    recording.events.swap(eventsSinceFrame);
    recording.clockMs = clockMs;
    recording.focused = focused;
    recording.joystickPlugged = joystickPlugged;
    inFrame = true;
}

void JournalRecorder::finish() {
    if (inFrame) {
        commit(recording);
        // The events that ended the run (a close, say), so that the replay ends the same way.
        JournalFrame last = recording;
        last.events = eventsSinceFrame;
        commit(last);
        inFrame = false;
    }
    if (state == RECORDING) {
        whole = writer.close();
        if (!whole) std::fprintf(stderr, "Could not write the journal %s\n", path.c_str());
    }
    state = OFF;
}
