// A long journal of random but valid input from a fixed random state: keys, pointer moves and clicks,
// typed text, window and joystick events, and clock steps that let races run to their end.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/journal.h"

struct PointerAt {
    int x, y;
};

// Builds `frames` frames. The pointer never stands on an "Exit" button, so the game runs to the
// journal's end; the same random state gives the same journal. `pointers`, if given, receives where
// the pointer stands after each frame, as the session means it.
Journal randomSession(int frames, uint32_t randomState, std::vector<PointerAt>* pointers = nullptr);
