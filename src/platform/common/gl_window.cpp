// The window object: window and context through the platform, swap, warnings.
#include "platform/gl_window.h"

#include <cstring>

#include "platform/platform.h"

GlWindow glWindow;

GlWindow::GlWindow() : hasWindow(false), hasContext(false), width(0), height(0) {}

// Copies at most WINDOW_TEXT_CAPACITY - 1 characters and writes the terminator itself, as strncpy
// adds none when the text fills them; longer text is cut.
void copyWindowText(char* dest, const char* text) {
    std::strncpy(dest, text, WINDOW_TEXT_CAPACITY - 1);
    dest[WINDOW_TEXT_CAPACITY - 1] = 0;
}

bool GlWindow::openWindow() {
    hasWindow = platformCreateWindow(title, width, height);
    return hasWindow;
}

bool GlWindow::openContext(int32_t depthBits, int32_t colourBits) {
    hasContext = platformCreateGlContext(depthBits, colourBits);
    return hasContext;
}

// Ticks after the swap, so the clock steps once per presented frame.
void GlWindow::swap() {
    platformSwapBuffers();
    clock.tick();
}

// Clears both flags; a later showWarning passes hasWindow false.
void GlWindow::destroy() {
    platformDestroyWindow();
    hasContext = false;
    hasWindow = false;
}

void GlWindow::showWarning(const char* text) const {
    platformMessageBox(hasWindow, title, text, MESSAGE_ICON_WARNING, MESSAGE_BUTTONS_OK);
}
