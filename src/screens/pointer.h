// The on-screen pointer: where the mouse cursor was last drawn, which is where the buttons look for it.
#pragma once

#include <cstdint>

#include "input/frame_record.h"

struct ScreenPointer {
    int32_t x;  // window pixels from the left
    int32_t y;  // window pixels from the top
};

// The pointer as the last drawPointer read it from the frame's controls. Written only by drawPointer, the
// last drawing of every 2D screen; read by drawButton, so the buttons of a frame see the pointer of the
// frame before. 0 at program start, never reset.
extern ScreenPointer screenPointer;

// Takes the controls' pointer into screenPointer and draws the mouse cursor there.
void drawPointer(const FrameRecord& frame);
