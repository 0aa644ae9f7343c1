// The scripted backend's drawing on Windows: a hidden window of the surface's size with a WGL context.
#include "platform/scripted/scripted_display.h"

#include "platform/win32/win32_display.h"

namespace {
LRESULT CALLBACK quietProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

bool scriptedDisplayReady() {
    return true;
}

bool scriptedOpenWindow(const char* title, int32_t width, int32_t height) {
    if (win32Display.window) return true;
    return win32CreateWindow(title, width, height, quietProcedure, false, false);
}

bool scriptedWindowOpen() {
    return win32Display.window != nullptr;
}

bool scriptedOpenContext(int32_t depthBits, int32_t colourBits) {
    if (win32Display.renderContext)
        return wglMakeCurrent(win32Display.deviceContext, win32Display.renderContext) != FALSE;
    return win32CreateContext(depthBits, colourBits, false);  // replays and the benchmark never wait
}

bool scriptedContextOpen() {
    return win32Display.renderContext != nullptr;
}

void scriptedPresent() {
    win32Present();
}

void scriptedClose() {
    win32Destroy();
}

int32_t scriptedSurfaceWidth() {
    return win32Display.surfaceWidth;
}

int32_t scriptedSurfaceHeight() {
    return win32Display.surfaceHeight;
}
