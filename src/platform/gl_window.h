// The window object: the display, the window, its GL context, the per-frame drawing services and message
// boxes.
#pragma once

#include <cstdint>

#include "platform/frame_clock.h"

constexpr int32_t WINDOW_TEXT_CAPACITY = 150;

class GlWindow {
public:
    GlWindow();

    bool create(int32_t width, int32_t height, const char* title, const char* className);
    bool initGl(int32_t width, int32_t height);
    bool createContext(int32_t depthBits, int32_t colourBits);
    bool initState(int32_t width, int32_t height);
    // New viewport and perspective projection; also run when the window reports a new size.
    void resize(int32_t width, int32_t height);
    // enter 1: the 2D overlay projection (pixels, origin bottom-left); 0: back to the 3D projection.
    void overlayMode(int enter);
    void clear(bool withStencil, bool withColour);
    // Shows the finished frame and ticks the frame clock: the last call of every drawing frame.
    void swap();
    void destroy();
    // A modal warning box owned by the window, captioned with the title.
    void showWarning(const char* text) const;

    bool hasWindow;   // the window exists
    bool hasContext;  // the GL context exists and is current
    int32_t width;    // 1024, fixed at create
    int32_t height;   // 768, fixed at create
    FrameClock clock;
    // Drawn over every finished picture just before it is shown (the settings notice); may be null.
    void (*drawOverPicture)() = nullptr;
    char className[WINDOW_TEXT_CAPACITY];
    char title[WINDOW_TEXT_CAPACITY];
};

// The one window object; built empty before start-up, created by startUp, destroyed after the loop.
extern GlWindow glWindow;
