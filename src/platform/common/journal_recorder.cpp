// The recorder behind ZARVOLA_JOURNAL, kept by the event layer: each frame goes to the file as soon as it
// is complete.
#include "platform/common/journal_recorder.h"

#include <cstdio>
#include <cstdlib>

void JournalRecorder::pointerStart(int32_t x, int32_t y) {
    pointerX = x;
    pointerY = y;
}

void JournalRecorder::bindings(const std::string& lines) {
    keyLines = lines;
}

void JournalRecorder::event(const WindowEvent& e) {
    if (state != OFF && e.type != WINDOW_EVENT_QUIT) eventsSinceFrame.push_back(e);
}

void JournalRecorder::commit(const JournalFrame& frame) {
    if (state == NOT_STARTED) {
        path = std::getenv("ZARVOLA_JOURNAL");
        state = path && writer.open(path, pointerX, pointerY, keyLines, RECORDING_PLATFORM) ? RECORDING : OFF;
        if (path && state == OFF) std::fprintf(stderr, "Could not write the journal %s\n", path);
    }
    if (state == RECORDING && !writer.write(frame)) {
        std::fprintf(stderr, "Could not write the journal %s\n", path);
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
    if (state == RECORDING && !writer.close()) std::fprintf(stderr, "Could not write the journal %s\n", path);
    state = OFF;
}
