// Recording a real run: what the platform hands the game, frame by frame, into the ZARVOLA_JOURNAL file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/journal.h"

class JournalRecorder {
public:
    // Takes the path from ZARVOLA_JOURNAL; without it nothing is recorded.
    JournalRecorder();
    bool active() const { return path != nullptr; }
    void pointerStart(int32_t x, int32_t y);
    // An event handed to the game; it belongs to the next frame. The quit request is the game's own
    // doing, and a replay makes it again, so it is not kept.
    void event(const WindowEvent& e);
    // A frame begins: the one before it is complete.
    void beginFrame(uint32_t clockMs, bool focused, bool joystickPlugged);
    // The frame running now; the backend stores each snapshot it hands out here.
    JournalFrame& current() { return recording; }
    // Ends the run and writes the file.
    void finish();

private:
    const char* path;
    Journal recorded;
    JournalFrame recording;
    bool inFrame = false;
    std::vector<WindowEvent> eventsSinceFrame;
};

// The real backend's recorder; it lives for the whole run and writes its file at teardown.
extern JournalRecorder journalRecorder;
