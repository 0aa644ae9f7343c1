// The keyboard's rules over the keys a backend reports.
#include "platform/common/key_rules.h"

#include <cstring>

namespace {

bool numbered(int scan) {
    return scan > 0 && scan < KEYBOARD_SNAPSHOT_SIZE;
}

// Windows hands the game these keys as characters too; other systems' text input does not.
uint8_t controlCharacter(int scan) {
    switch (scan) {
        case SCAN_BACKSPACE:
            return 8;
        case SCAN_TAB:
            return 9;
        case SCAN_ENTER:
        case SCAN_KEYPAD_ENTER:
            return 13;
        case SCAN_ESCAPE:
            return 27;
        default:
            return 0;
    }
}

void add(KeyEvents& out, WindowEventType type, uint8_t key = 0) {
    WindowEvent& e = out.events[out.count++];
    e = WindowEvent{};
    e.type = type;
    e.key = key;
}

}  // namespace

KeyEvents keyDownRule(KeyRules& rules, int scan, bool altHeld, bool repeat) {
    KeyEvents out;
    const bool enter = scan == SCAN_ENTER || scan == SCAN_KEYPAD_ENTER;
    if (enter && altHeld) {
        // The chord is the window's: its Enter never reaches the game, not even as a character.
        if (!repeat) add(out, WINDOW_EVENT_TOGGLE_FULL_SCREEN);
        rules.swallowed[scan] = true;
        return out;
    }
    if (scan == SCAN_F11 && !repeat) add(out, WINDOW_EVENT_TOGGLE_FULL_SCREEN);
    if (numbered(scan) && !repeat) rules.tapped[scan] = true;
    // Backspace edits the name on every repeat, as a held key does on Windows.
    if (scan == SCAN_BACKSPACE) add(out, WINDOW_EVENT_KEY_DOWN, 8);
    if (const uint8_t c = controlCharacter(scan)) add(out, WINDOW_EVENT_CHAR, c);
    return out;
}

void keyUpRule(KeyRules& rules, int scan) {
    if (numbered(scan)) rules.swallowed[scan] = false;
}

void forgetKeys(KeyRules& rules) {
    std::memset(rules.tapped, 0, sizeof rules.tapped);
    std::memset(rules.swallowed, 0, sizeof rules.swallowed);
}

void snapshotRule(KeyRules& rules, uint8_t state[KEYBOARD_SNAPSHOT_SIZE]) {
    for (int i = 0; i < KEYBOARD_SNAPSHOT_SIZE; ++i) {
        if (rules.tapped[i]) state[i] = 0x80;
        if (rules.swallowed[i]) state[i] = 0;
        rules.tapped[i] = false;
    }
}
