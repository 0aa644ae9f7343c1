// The keyboard's rules, the same on every system: F11 and Alt+Enter switch the window (and the chord's
// Enter is kept from the game until it is let go), Backspace goes to the name editor as key 8, the keys
// Windows types as control characters type them everywhere, and a key tapped between two snapshots
// shows as down in the next one. A backend reports only what its system says of each key; the event
// layer applies these rules to it (system_input.h: keyWentDown, keyWentUp, keysLost).
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The game's scan codes (DirectInput's numbering) the rules look at.
constexpr int SCAN_ESCAPE = 1;
constexpr int SCAN_BACKSPACE = 14;
constexpr int SCAN_TAB = 15;
constexpr int SCAN_ENTER = 28;
constexpr int SCAN_F11 = 87;
constexpr int SCAN_KEYPAD_ENTER = 156;

// What the rules remember between snapshots.
struct KeyRules {
    bool tapped[KEYBOARD_SNAPSHOT_SIZE] = {};     // went down since the last snapshot
    bool swallowed[KEYBOARD_SNAPSHOT_SIZE] = {};  // the Enter of an Alt+Enter chord, until it is let go
};

// The window events one key press makes, in the order the game gets them.
struct KeyEvents {
    int32_t count = 0;
    WindowEvent events[3];
};

// A key went down: `scan` is its scan code (0 for a key the game does not number), `altHeld` whether
// either Alt key is down, `repeat` whether it is the keyboard's own repeat of a key held.
KeyEvents keyDownRule(KeyRules& rules, int scan, bool altHeld, bool repeat);
// A key went up.
void keyUpRule(KeyRules& rules, int scan);
// The system took the keys away (the window lost the player): no tap or chord is kept.
void forgetKeys(KeyRules& rules);
// A snapshot the backend read, with the taps since the last one shown as down and the chord's Enter as
// up; the taps are spent.
void snapshotRule(KeyRules& rules, uint8_t state[KEYBOARD_SNAPSHOT_SIZE]);
