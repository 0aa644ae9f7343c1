// The start-up sequence: everything the game needs, made once before the first frame.
#pragma once

#include <cstdint>

// The window, its context and the default drawing state, each failure shown in the game's words; false
// when any of them cannot be had.
bool openGameWindow(int32_t width, int32_t height, const char* title, const char* className);
// Opens the window and loads everything; false only when the window or its context cannot be made.
bool startUp(int32_t width, int32_t height);
