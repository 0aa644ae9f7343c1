// The scripted backend's own controls: tests and the benchmark feed a journal and read back what happened.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/journal.h"

struct RecordedMessage {
    bool owned;
    std::string caption;
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
};

// Where a scripted run can be made to fail, to test the game's failure paths.
enum ScriptFailure {
    SCRIPT_FAIL_NONE,
    SCRIPT_FAIL_FULL_SCREEN,
    SCRIPT_FAIL_WINDOW,
    SCRIPT_FAIL_CONTEXT,
};

// Replaces the journal and rewinds it. The run quits when the journal's frames are used up.
void scriptLoad(const Journal& journal);
// The journal frame the game is in (or about to enter); -1 before the first frame.
int scriptFrameIndex();
// Every message box shown so far, in order.
const std::vector<RecordedMessage>& scriptMessages();
void scriptClearMessages();
// The answer every later box gives (YES by default, so the full-screen question goes on).
void scriptSetMessageAnswer(MessageAnswer answer);
void scriptFailAt(ScriptFailure failure);
// Called with the journal frame index just before each buffer swap, while the finished picture
// is still in the back buffer: the place to read pixels.
void scriptOnSwap(std::function<void(int frame)> hook);
int scriptSwapCount();
// Called with the journal frame index just before the game runs that frame (after its events).
void scriptOnFrameStart(std::function<void(int frame)> hook);
// The vertical sync the game last asked for (platformSetVsync); true until it asks.
bool scriptVsyncAsked();
// Makes sure a GL context exists without the game's window (for drawing tests); true on success.
bool scriptEnsureGl(int width, int height);

// The back buffer as RGB rows, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int yFromTop) const { return &rgb[(size_t(yFromTop) * width + x) * 3]; }
};
Picture scriptReadPicture();
bool writePng(const Picture& picture, const std::string& path);
