// The frame clock: real time between two shown frames, frames per second, and the slow-motion flag.
#pragma once

#include <cstdint>

struct FrameClock {
    // Clock readings stay whole milliseconds: only the difference of two readings becomes a float, so the
    // steps keep their precision after days of uptime and across the 32-bit wrap.
    uint32_t fpsWindowStartMs;  // reading when the current frames-per-second window began
    uint32_t previousMs;        // reading at the previous tick
    float frameCount;           // frames counted in the current window
    float frameTime;            // seconds between the two latest ticks, a tenth of that in slow motion
    float fps;                  // frames per second of the last completed window
    uint8_t slowMotion;         // 1 while slow motion is on

    // Called by GlWindow::swap right after the buffer swap.
    void tick();
};
