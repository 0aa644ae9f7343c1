// The Win32 window, its WGL context and the game's message boxes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/picture_rect.h"
#include "platform/platform.h"

constexpr int32_t WIN32_TEXT_CAPACITY = 150;

struct Win32Display {
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC renderContext = nullptr;
    int32_t surfaceWidth = 0;  // the game's fixed drawing surface
    int32_t surfaceHeight = 0;
    int32_t depthBits = 0;                 // what the context really got
    char title[WIN32_TEXT_CAPACITY] = {};  // code page 1254, the caption of the game's boxes
    bool classRegistered = false;
    bool covering = true;      // a popup over the whole desktop; false: a plain resizable window
    bool tearingDown = false;  // the window's own destruction is not the player closing it
};

// The one display; filled by win32CreateWindow, emptied by win32Destroy.
extern Win32Display win32Display;

// The game's code page 1254 text as UTF-16, so Turkish letters show whatever the system's locale.
std::wstring wideFromCp1254(const char* text);
// Registers the class and creates the window with `procedure`, covering the desktop or framed at the
// surface's size. `shown` false keeps it hidden and the surface's size (tests).
// Reports its own failures in the game's words.
bool win32CreateWindow(const char* title, int32_t width, int32_t height, WNDPROC procedure, bool shown,
                       bool covering);
// Pixel format and WGL context, made current; reports its own failures in the game's words.
// The context made current; `vsync` makes each swap wait for the screen's refresh where the driver can.
bool win32CreateContext(int32_t depthBits, int32_t colourBits, bool vsync);
// Swaps: what the render layer drew (scaled into the client area where it differs) is shown.
void win32Present();
// The popup covering the desktop (true) or a resizable window of the surface's size; nothing when it is
// so already.
void win32SetCovering(bool covering);
// Releases the context, the device context, the window and the class, with a box for each step that fails.
void win32Destroy();
MessageAnswer win32MessageBox(bool owned, const char* caption, const char* text, MessageIcon icon,
                              MessageButtons buttons);
