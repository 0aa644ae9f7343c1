// Recording a run: what the platform hands the game, frame by frame, into the ZARVOLA_JOURNAL file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/journal.h"

class JournalRecorder {
public:
    void pointerStart(int32_t x, int32_t y);
    // The key bindings in force, as [keys] lines; they go into the file's header, so they must come
    // before the first frame ends.
    void bindings(const std::string& lines);
    // An event handed to the game; it belongs to the next frame. The quit request is the game's own
    // doing, and a replay makes it again, so it is not kept.
    void event(const WindowEvent& e);
    // Where the journal goes when ZARVOLA_JOURNAL names no file (the record board's copy of the run).
    void recordTo(const std::string& path);
    // A frame begins: the one before it is complete and goes to the file. The first one opens the
    // file named by ZARVOLA_JOURNAL, or the one recordTo named; without either nothing is recorded.
    void beginFrame(uint32_t clockMs, bool focused, bool joystickPlugged);
    // The frame running now; each snapshot handed out is stored here.
    JournalFrame& current() { return recording; }
    // Ends the run and closes the file.
    void finish();
    // The finished frames on disk: the journal's path, or empty when none is recorded (or it failed).
    std::string onDisk();

private:
    void commit(const JournalFrame& frame);

    enum { NOT_STARTED, RECORDING, OFF } state = NOT_STARTED;
    std::string path;
    bool whole = false;  // the run ended and its journal was closed complete
    JournalWriter writer;
    int32_t pointerX = 0, pointerY = 0;
    std::string keyLines;
    JournalFrame recording;
    bool inFrame = false;
    std::vector<WindowEvent> eventsSinceFrame;
};
