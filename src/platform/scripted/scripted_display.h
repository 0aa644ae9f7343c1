// The window and GL context a scripted run draws into without showing anything: SDL's off-screen
// driver on Linux, a hidden window with a WGL context on Windows.
#pragma once

#include <cstdint>

// The windowing system is up (or was brought up now).
bool scriptedDisplayReady();
bool scriptedOpenWindow(const char* title, int32_t width, int32_t height);
bool scriptedWindowOpen();
// Makes the context current, creating it the first time.
bool scriptedOpenContext(int32_t depthBits, int32_t colourBits);
bool scriptedContextOpen();
void scriptedPresent();
void scriptedClose();
// The game's drawing surface, whatever the window's size.
int32_t scriptedSurfaceWidth();
int32_t scriptedSurfaceHeight();
