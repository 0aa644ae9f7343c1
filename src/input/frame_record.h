// One frame as the shell reads it, once, at the frame's start: the time, the window's size and the
// controls. It is handed down to every step of the frame, so nothing below the shell reads a clock or
// the window for itself, and a frame can run with no window behind it.
#pragma once

#include <cstdint>

#include "input/controls.h"
#include "input/help_lines.h"

struct FrameRecord {
    float timeStep = 0.0f;    // seconds between the last two shown pictures, a tenth of that in slow motion
    uint32_t clockMs = 0;     // the platform's millisecond clock, which stands still through a frame
    bool slowMotion = false;  // the race runs in slow motion in this frame
    float fps = 0.0f;         // frames per second of the last completed second
    int32_t width = 0;        // the window's drawing size in pixels
    int32_t height = 0;
    Controls controls = {};
    HelpLines help;  // the HUD's key help for the bindings in force
};
