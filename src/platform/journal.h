// A journal: everything the platform hands the game, frame by frame, so that a run can be replayed exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

struct JournalFrame {
    std::vector<WindowEvent> events;  // delivered before this frame runs
    uint8_t keyboard[KEYBOARD_SNAPSHOT_SIZE] = {};
    MouseSnapshot mouse = {};
    JoystickSnapshot joystick = {};
    bool joystickPlugged = false;
    GamepadSnapshot gamepad = {};
    bool gamepadPlugged = false;  // a mapped controller was read in this frame
    bool focused = true;          // false: every device is lost for this frame
    uint32_t clockMs = 0;         // what the millisecond clock reads during this frame
};

struct Journal {
    std::vector<JournalFrame> frames;
    int32_t pointerStartX = 0;  // where the system pointer stood when the game took the mouse
    int32_t pointerStartY = 0;
};

// Writes the current format; loading also takes the older one, which had no gamepad (frames without one).
bool saveJournal(const Journal& journal, const std::string& path);
bool loadJournal(Journal* journal, const std::string& path);
