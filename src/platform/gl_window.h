// The window object: the window, its GL context, its size, the frame clock and message boxes. The GL
// state and what the game says when these fail live above (render/ and the shell's start-up).
#pragma once

#include <cstdint>

#include "platform/frame_clock.h"

constexpr int32_t WINDOW_TEXT_CAPACITY = 150;

class GlWindow {
public:
    GlWindow();

    // The window at the object's width and height, captioned with its title; false when it cannot be made.
    bool openWindow();
    // The window's double-buffered context, made current; false when it cannot be made.
    bool openContext(int32_t depthBits, int32_t colourBits);
    // Shows the finished frame and ticks the frame clock: the last call of every drawing frame, made by
    // renderPresent, which first draws drawOverPicture and scales the picture into the window.
    void swap();
    void destroy();
    // A modal warning box owned by the window, captioned with the title.
    void showWarning(const char* text) const;

    bool hasWindow;   // the window exists
    bool hasContext;  // the GL context exists and is current
    int32_t width;    // 1024, fixed when the window opens
    int32_t height;   // 768, fixed when the window opens
    FrameClock clock;
    // Drawn over every finished picture just before renderPresent shows it (the settings notice); may be
    // null.
    void (*drawOverPicture)() = nullptr;
    char className[WINDOW_TEXT_CAPACITY];
    char title[WINDOW_TEXT_CAPACITY];
};

// Copies `text` into one of the window's texts, cut to fit.
void copyWindowText(char* dest, const char* text);

// The one window object; built empty before start-up, opened by startUp, destroyed after the loop.
extern GlWindow glWindow;
