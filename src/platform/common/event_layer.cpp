// The event layer over every backend: one queue of window events, one clock that stands still through a
// frame, the keyboard's rules, and the journal of everything handed to the game, recorded here whatever
// the system.
#include <cstring>
#include <deque>

#include "platform/common/journal_recorder.h"
#include "platform/common/key_rules.h"
#include "platform/common/system_input.h"
#include "platform/platform.h"

namespace {
std::deque<WindowEvent> queue;
// The clock reads the same all through one frame, so that a journal of the run replays it exactly.
bool inFrame = false;
uint32_t frameClock = 0;
JournalRecorder recorder;
// Taps and the Alt+Enter chord's Enter, from the keys the backend reports; a replay reports none, so its
// recorded snapshots pass unchanged.
KeyRules keyRules;
// The bindings of the journal a scripted run plays; empty in a live run.
std::string replayedBindings;
}  // namespace

void queueEvent(WindowEventType type, uint8_t key, int32_t width, int32_t height) {
    WindowEvent e = {};
    e.type = type;
    e.key = key;
    e.width = width;
    e.height = height;
    queue.push_back(e);
}

bool eventQueued() {
    return !queue.empty();
}

void closeEventLayer() {
    recorder.finish();
    inFrame = false;
}

void resetEventLayer(const std::string& journalBindings) {
    queue.clear();
    inFrame = false;
    forgetKeys(keyRules);
    replayedBindings = journalBindings;
}

void keyWentDown(int scan, bool altHeld, bool repeat) {
    const KeyEvents made = keyDownRule(keyRules, scan, altHeld, repeat);
    for (int32_t i = 0; i < made.count; ++i) queue.push_back(made.events[i]);
}

void keyWentUp(int scan) {
    keyUpRule(keyRules, scan);
}

void keysLost() {
    forgetKeys(keyRules);
}

bool keyTapped(int scan) {
    return scan > 0 && scan < KEYBOARD_SNAPSHOT_SIZE && keyRules.tapped[scan];
}

uint32_t platformMilliseconds() {
    return inFrame ? frameClock : systemMilliseconds();
}

bool platformPollEvent(WindowEvent* event) {
    if (queue.empty()) systemPumpEvents();
    if (queue.empty()) {
        // No event waits: the game runs a frame now.
        inFrame = true;
        frameClock = systemMilliseconds();
        recorder.beginFrame(frameClock, systemFocused(), systemJoystickPlugged());
        return false;
    }
    *event = queue.front();
    queue.pop_front();
    recorder.event(*event);
    return true;
}

void platformPostQuit() {
    queueEvent(WINDOW_EVENT_QUIT);
}

bool platformDevicePresent(InputDevice device) {
    return systemDevicePresent(device);
}

bool platformAcquireDevice(InputDevice device) {
    return systemAcquireDevice(device);
}

bool platformReadKeyboard(uint8_t state[KEYBOARD_SNAPSHOT_SIZE]) {
    if (!systemReadKeyboard(state)) return false;
    snapshotRule(keyRules, state);
    std::memcpy(recorder.current().keyboard, state, KEYBOARD_SNAPSHOT_SIZE);
    return true;
}

bool platformReadMouse(MouseSnapshot* state) {
    if (!systemReadMouse(state)) return false;
    recorder.current().mouse = *state;
    return true;
}

bool platformReadJoystick(JoystickSnapshot* state) {
    if (!systemReadJoystick(state)) return false;
    recorder.current().joystick = *state;
    return true;
}

bool platformReadGamepad(GamepadSnapshot* state) {
    if (!systemReadGamepad(state)) return false;
    recorder.current().gamepad = *state;
    recorder.current().gamepadPlugged = true;
    return true;
}

std::string platformKeyBindings(const std::string& chosen) {
    const std::string& lines = replayedBindings.empty() ? chosen : replayedBindings;
    recorder.bindings(lines);
    return lines;
}

void platformRecordJournal(const std::string& path) {
    recorder.recordTo(path);
}

std::string platformJournalOnDisk() {
    return recorder.onDisk();
}

void platformPointerPosition(int32_t* x, int32_t* y) {
    systemPointerStart(x, y);
    recorder.pointerStart(*x, *y);
}
