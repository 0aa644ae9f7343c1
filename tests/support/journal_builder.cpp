// Journal building for tests.
#include "support/journal_builder.h"

// clock is the reading the next added frame gets.
JournalBuilder::JournalBuilder(uint32_t startMs, uint32_t step) : clock(startMs), stepMs(step) {}

JournalBuilder& JournalBuilder::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Held state (keys, buttons, focus, devices) is copied from next into every frame, while
        // events and mouse movement go to the first of the n frames only and are cleared after it.
        JournalFrame frame = next;
        frame.events = pendingEvents;
        frame.mouse.dx = pendingDx;
        frame.mouse.dy = pendingDy;
        frame.clockMs = clock;
        // With the defaults, frames(3) stamps 1000, 1020 and 1040, and the next frame gets 1060.
        clock += stepMs;
        pendingEvents.clear();
        pendingDx = pendingDy = 0;
        built.frames.push_back(frame);
    }
    return *this;
}

JournalBuilder& JournalBuilder::hold(int scan) {
    // 0x80 in a state byte marks the key as down; it stays down in every frame added until lift.
    next.keyboard[scan] = 0x80;
    return *this;
}

JournalBuilder& JournalBuilder::lift(int scan) {
    next.keyboard[scan] = 0;
    return *this;
}

JournalBuilder& JournalBuilder::tap(int scan, int held) {
    // tap(SCAN_ENTER, 2) adds two frames with Enter down and a third with it up.
    hold(scan).frames(held);
    return lift(scan).frames(1);
}

JournalBuilder& JournalBuilder::holdMouse(int button) {
    next.mouse.buttons[button] = 0x80;
    return *this;
}

JournalBuilder& JournalBuilder::liftMouse(int button) {
    next.mouse.buttons[button] = 0;
    return *this;
}

JournalBuilder& JournalBuilder::moveMouse(int dx, int dy) {
    // Several moves before one frame add up into that frame's single movement.
    pendingDx += dx;
    pendingDy += dy;
    return *this;
}

JournalBuilder& JournalBuilder::type(const std::string& cp1254) {
    for (char c : cp1254) {
        WindowEvent e = {};
        e.type = WINDOW_EVENT_CHAR;
        // Going through uint8_t keeps bytes above 127 as 128 to 255 rather than negative values.
        e.key = uint8_t(c);
        pendingEvents.push_back(e);
    }
    return *this;
}

JournalBuilder& JournalBuilder::keyDown(uint8_t virtualKey) {
    WindowEvent down = {};
    down.type = WINDOW_EVENT_KEY_DOWN;
    down.key = virtualKey;
    pendingEvents.push_back(down);
    return *this;
}

JournalBuilder& JournalBuilder::backspace() {
    // 8 serves both as the virtual key and as the character.
    keyDown(8);
    WindowEvent ch = {};
    ch.type = WINDOW_EVENT_CHAR;
    ch.key = 8;
    pendingEvents.push_back(ch);
    return *this;
}

JournalBuilder& JournalBuilder::close() {
    WindowEvent e = {};
    e.type = WINDOW_EVENT_CLOSE;
    pendingEvents.push_back(e);
    return *this;
}

JournalBuilder& JournalBuilder::resizeTo(int width, int height) {
    WindowEvent e = {};
    e.type = WINDOW_EVENT_SIZE;
    e.width = width;
    e.height = height;
    pendingEvents.push_back(e);
    return *this;
}

JournalBuilder& JournalBuilder::focus(bool focused) {
    next.focused = focused;
    return *this;
}

JournalBuilder& JournalBuilder::joystick(bool plugged) {
    next.joystickPlugged = plugged;
    if (!plugged)
        for (auto& b : next.joystick.buttons) b = 0;
    return *this;
}

JournalBuilder& JournalBuilder::holdJoystick(int button) {
    next.joystick.buttons[button] = 0x80;
    return *this;
}

JournalBuilder& JournalBuilder::liftJoystick(int button) {
    next.joystick.buttons[button] = 0;
    return *this;
}

JournalBuilder& JournalBuilder::step(uint32_t ms) {
    // Only frames added after this use the new step; clocks already given stay as they are.
    stepMs = ms;
    return *this;
}

JournalBuilder& JournalBuilder::gamepad(bool plugged) {
    next.gamepadPlugged = plugged;
    // A default snapshot drops every pad button and axis at once.
    if (!plugged) next.gamepad = GamepadSnapshot();
    return *this;
}

JournalBuilder& JournalBuilder::holdPad(GamepadButton button) {
    next.gamepad.buttons[button] = 0x80;
    return *this;
}

JournalBuilder& JournalBuilder::liftPad(GamepadButton button) {
    next.gamepad.buttons[button] = 0;
    return *this;
}

JournalBuilder& JournalBuilder::padAxis(GamepadAxis axis, int16_t value) {
    next.gamepad.axes[axis] = value;
    return *this;
}

JournalBuilder& JournalBuilder::focusEvent(bool focused) {
    WindowEvent e = {};
    e.type = focused ? WINDOW_EVENT_FOCUS_GAINED : WINDOW_EVENT_FOCUS_LOST;
    pendingEvents.push_back(e);
    // Besides queuing the event, it sets the focus flag carried by every following frame.
    return focus(focused);
}
