// The start-up sequence: everything the game needs, made once before the first frame.
#pragma once

#include <cstdint>

// Opens the window and loads everything; false only when the window or its context cannot be made.
bool startUp(int32_t width, int32_t height);
