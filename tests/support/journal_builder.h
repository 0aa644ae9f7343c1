// Builds journals for tests: frames with keys held, mouse moves, typed text and window events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/journal.h"

// DirectInput-style scan codes of keys the tests press.
constexpr int SCAN_ESCAPE = 1;
constexpr int SCAN_BACKSPACE = 14;
constexpr int SCAN_ENTER = 28;
constexpr int SCAN_LEFT_CTRL = 29;
constexpr int SCAN_SPACE = 57;
constexpr int SCAN_W = 17;
constexpr int SCAN_A = 30;
constexpr int SCAN_S = 31;
constexpr int SCAN_D = 32;
constexpr int SCAN_K = 37;
constexpr int SCAN_C = 46;
constexpr int SCAN_V = 47;
constexpr int SCAN_UP = 200;
constexpr int SCAN_LEFT = 203;
constexpr int SCAN_RIGHT = 205;
constexpr int SCAN_DOWN = 208;

class JournalBuilder {
public:
    // Clock readings start at startMs and advance stepMs per frame.
    explicit JournalBuilder(uint32_t startMs = 1000, uint32_t stepMs = 20);

    // Adds n frames with the keys and buttons now held.
    JournalBuilder& frames(int n);
    JournalBuilder& hold(int scan);
    JournalBuilder& lift(int scan);
    // Holds the key for `held` frames, then adds one frame with it up (the frame that sees the release).
    JournalBuilder& tap(int scan, int held = 1);
    JournalBuilder& holdMouse(int button);
    JournalBuilder& liftMouse(int button);
    // The next frame's relative mouse movement.
    JournalBuilder& moveMouse(int dx, int dy);
    // Events delivered before the next frame.
    JournalBuilder& type(const std::string& cp1254);
    // Backspace as the window reports it: the key going down, then its character 8.
    JournalBuilder& backspace();
    // A key-down report alone, without the character a real keyboard would send after it.
    JournalBuilder& keyDown(uint8_t virtualKey);
    JournalBuilder& close();
    JournalBuilder& resizeTo(int width, int height);
    JournalBuilder& focus(bool focused);
    JournalBuilder& joystick(bool plugged);
    JournalBuilder& holdJoystick(int button);
    JournalBuilder& liftJoystick(int button);
    // A mapped controller attached (or not) from the next frame on; unplugging it lets go of everything.
    JournalBuilder& gamepad(bool plugged);
    JournalBuilder& holdPad(GamepadButton button);
    JournalBuilder& liftPad(GamepadButton button);
    JournalBuilder& padAxis(GamepadAxis axis, int16_t value);
    // The window loses or regains focus before the next frame: the event, and the devices lost with it.
    JournalBuilder& focusEvent(bool focused);
    JournalBuilder& step(uint32_t stepMs);

    const Journal& journal() const { return built; }
    int frameCount() const { return int(built.frames.size()); }

private:
    Journal built;
    JournalFrame next;
    std::vector<WindowEvent> pendingEvents;
    int pendingDx = 0;
    int pendingDy = 0;
    uint32_t clock;
    uint32_t stepMs;
};
