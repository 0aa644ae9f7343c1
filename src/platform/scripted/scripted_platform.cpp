// The scripted backend: a journal in place of the system's messages, devices and clock, read raw by the
// event layer; the drawing surface is the scripted display's (real GL on a window nobody sees, or none at
// all), message boxes collected instead of shown.
#include <cstdlib>
#include <cstring>

#include "platform/common/system_input.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "platform/scripted/scripted_display.h"

namespace {
Journal journal;
int frameIndex = -1;
size_t eventIndex = 0;
bool frameStarted = false;  // the current frame has run: the next pump moves on to the next one
std::vector<RecordedMessage> messages;
MessageAnswer answer = MESSAGE_ANSWER_YES;
ScriptFailure failure = SCRIPT_FAIL_NONE;
std::function<void(int)> swapHook;
std::function<void(int)> frameStartHook;
int swaps = 0;
bool vsyncAsked = true;  // what the game asked for; the scripted display never waits either way
bool fullScreen = true;  // only remembered: the scripted window always has the surface's size
// A device lost while the window was away stays lost until the game takes it again.
bool acquired[INPUT_DEVICE_COUNT] = {true, true, true};

// Loses every device in a frame without focus.
void noteFocus(const JournalFrame* f) {
    if (f && !f->focused)
        for (bool& a : acquired) a = false;
    if (f && !f->joystickPlugged) acquired[INPUT_DEVICE_JOYSTICK] = false;
}

const JournalFrame* currentFrame() {
    if (frameIndex < 0 || frameIndex >= int(journal.frames.size())) return nullptr;
    return &journal.frames[size_t(frameIndex)];
}
}  // namespace

void scriptLoad(const Journal& loaded) {
    journal = loaded;
    frameIndex = -1;
    eventIndex = 0;
    frameStarted = true;  // so the first pump moves into frame 0
    resetEventLayer(journal.bindings);
    for (bool& a : acquired) a = true;
}

int scriptFrameIndex() {
    return frameIndex;
}
const std::vector<RecordedMessage>& scriptMessages() {
    return messages;
}
void scriptClearMessages() {
    messages.clear();
}
void scriptSetMessageAnswer(MessageAnswer a) {
    answer = a;
}
void scriptFailAt(ScriptFailure f) {
    failure = f;
}
void scriptOnSwap(std::function<void(int)> hook) {
    swapHook = std::move(hook);
}
int scriptSwapCount() {
    return swaps;
}
void scriptOnFrameStart(std::function<void(int)> hook) {
    frameStartHook = std::move(hook);
}

bool platformEnterFullScreen(int32_t, int32_t) {
    if (failure == SCRIPT_FAIL_FULL_SCREEN) return false;
    return scriptedDisplayReady();
}

void platformSetFullScreen(bool on) {
    fullScreen = on;
}

bool platformIsFullScreen() {
    return fullScreen;
}

bool platformCreateWindow(const char* title, int32_t width, int32_t height) {
    if (failure == SCRIPT_FAIL_WINDOW) return false;
    return scriptedOpenWindow(title, width, height);
}

bool platformHasWindow() {
    return scriptedWindowOpen();
}

void platformSetVsync(bool on) {
    vsyncAsked = on;
}

bool scriptVsyncAsked() {
    return vsyncAsked;
}

bool platformCreateGlContext(int32_t depthBits, int32_t colourBits) {
    if (failure == SCRIPT_FAIL_CONTEXT) return false;
    return scriptedOpenContext(depthBits, colourBits);
}

void platformSwapBuffers() {
    if (swapHook) swapHook(frameIndex);
    ++swaps;
    scriptedPresent();
}

void platformDestroyWindow() {
    closeEventLayer();
    scriptedClose();
}

MessageAnswer platformMessageBox(bool owned, const char* caption, const char* text, MessageIcon icon,
                                 MessageButtons buttons) {
    messages.push_back({owned, caption ? caption : "", text ? text : "", icon, buttons});
    if (buttons == MESSAGE_BUTTONS_OK) return MESSAGE_ANSWER_OK;
    return answer == MESSAGE_ANSWER_OK ? MESSAGE_ANSWER_YES : answer;
}

uint32_t systemMilliseconds() {
    if (journal.frames.empty()) return 0;
    int i = frameIndex < 0                             ? 0
            : frameIndex >= int(journal.frames.size()) ? int(journal.frames.size()) - 1
                                                       : frameIndex;
    return journal.frames[size_t(i)].clockMs;
}

// One journal event per pump, as a system hands over one message at a time: a quit the game posts in
// answer comes before the frame's other events.
void systemPumpEvents() {
    if (frameStarted) {
        // The last frame ran: move on to the next journal frame and hand out its events first.
        ++frameIndex;
        eventIndex = 0;
        frameStarted = false;
    }
    if (frameIndex >= int(journal.frames.size())) {
        // The journal is used up: the run ends as if the player had quit.
        queueEvent(WINDOW_EVENT_QUIT);
        return;
    }
    const JournalFrame& frame = journal.frames[size_t(frameIndex)];
    if (eventIndex < frame.events.size()) {
        const WindowEvent& e = frame.events[eventIndex++];
        queueEvent(e.type, e.key, e.width, e.height);
        return;
    }
    frameStarted = true;
    if (frameStartHook) frameStartHook(frameIndex);
}

bool systemFocused() {
    const JournalFrame* f = currentFrame();
    return !f || f->focused;
}

bool systemJoystickPlugged() {
    const JournalFrame* f = currentFrame();
    return f && f->joystickPlugged;
}

bool systemDevicePresent(InputDevice device) {
    if (device == INPUT_DEVICE_JOYSTICK) {
        const JournalFrame* f = currentFrame();
        return f ? f->joystickPlugged : (!journal.frames.empty() && journal.frames[0].joystickPlugged);
    }
    return true;
}

bool systemAcquireDevice(InputDevice device) {
    const JournalFrame* f = currentFrame();
    bool ok = !f ? (device != INPUT_DEVICE_JOYSTICK || systemDevicePresent(device))
                 : f->focused && (device != INPUT_DEVICE_JOYSTICK || f->joystickPlugged);
    if (ok) acquired[device] = true;
    return ok;
}

bool systemReadKeyboard(uint8_t state[KEYBOARD_SNAPSHOT_SIZE]) {
    const JournalFrame* f = currentFrame();
    noteFocus(f);
    if (!acquired[INPUT_DEVICE_KEYBOARD]) return false;
    if (f)
        std::memcpy(state, f->keyboard, KEYBOARD_SNAPSHOT_SIZE);
    else
        std::memset(state, 0, KEYBOARD_SNAPSHOT_SIZE);
    return true;
}

bool systemReadMouse(MouseSnapshot* state) {
    const JournalFrame* f = currentFrame();
    noteFocus(f);
    if (!acquired[INPUT_DEVICE_MOUSE]) return false;
    if (f)
        *state = f->mouse;
    else
        std::memset(state, 0, sizeof *state);
    return true;
}

bool systemReadJoystick(JoystickSnapshot* state) {
    const JournalFrame* f = currentFrame();
    noteFocus(f);
    if (!f || !acquired[INPUT_DEVICE_JOYSTICK]) return false;
    *state = f->joystick;
    return true;
}

bool systemReadGamepad(GamepadSnapshot* state) {
    const JournalFrame* f = currentFrame();
    if (!f || !f->focused || !f->gamepadPlugged) return false;
    *state = f->gamepad;
    return true;
}

void systemPointerStart(int32_t* x, int32_t* y) {
    *x = journal.pointerStartX;
    *y = journal.pointerStartY;
}
