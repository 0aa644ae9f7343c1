// The recorder behind ZARVOLA_JOURNAL, shared by the real backends.
#include "platform/common/journal_recorder.h"

#include <cstdio>
#include <cstdlib>

JournalRecorder journalRecorder;

JournalRecorder::JournalRecorder() : path(std::getenv("ZARVOLA_JOURNAL")) {}

void JournalRecorder::pointerStart(int32_t x, int32_t y) {
    recorded.pointerStartX = x;
    recorded.pointerStartY = y;
}

void JournalRecorder::event(const WindowEvent& e) {
    if (path && e.type != WINDOW_EVENT_QUIT) eventsSinceFrame.push_back(e);
}

void JournalRecorder::beginFrame(uint32_t clockMs, bool focused, bool joystickPlugged) {
    if (path && inFrame) recorded.frames.push_back(recording);
    recording = JournalFrame();
    recording.events.swap(eventsSinceFrame);
    recording.clockMs = clockMs;
    recording.focused = focused;
    recording.joystickPlugged = joystickPlugged;
    inFrame = true;
}

void JournalRecorder::finish() {
    if (path && inFrame) {
        recorded.frames.push_back(recording);
        // The events that ended the run (a close, say), so that the replay ends the same way.
        JournalFrame last = recording;
        last.events = eventsSinceFrame;
        recorded.frames.push_back(last);
        inFrame = false;
    }
    if (path && !recorded.frames.empty() && !saveJournal(recorded, path))
        std::fprintf(stderr, "Could not write the journal %s\n", path);
}
