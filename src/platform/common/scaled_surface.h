// The game's fixed-size drawing surface, drawn off screen and scaled with bars into a window of another size.
#pragma once

#include <cstdint>

// Looks up a GL entry point by name (SDL_GL_GetProcAddress, wglGetProcAddress).
using GlProcLookup = void* (*)(const char* name);

struct ScaledSurface {
    int32_t width = 0;  // the game's fixed drawing surface
    int32_t height = 0;
    int32_t depthBits = 0;     // what the context really got
    uint32_t framebuffer = 0;  // off-screen surface, used only when the window's size differs
    uint32_t colourBuffer = 0;
    uint32_t depthBuffer = 0;
};

// Where the surface's picture lies in a drawable, in drawable pixels from the top-left: the largest
// picture of the surface's shape that fits, centred; the rest is bars.
struct PictureRect {
    int32_t x, y, width, height;
};
PictureRect scaledSurfacePictureRect(const ScaledSurface& surface, int32_t drawableWidth,
                                     int32_t drawableHeight);

// Draws off screen when the drawable is not the surface's size, straight into the window when it is.
// Run with the context current, after it is made and whenever the window changes size.
void scaledSurfacePrepare(ScaledSurface* surface, int32_t drawableWidth, int32_t drawableHeight,
                          GlProcLookup lookup);
// Before the swap: the largest picture of the surface's shape that fits, centred on black. True when it
// blitted, and then scaledSurfaceAfterSwap must follow the swap.
bool scaledSurfaceBlit(const ScaledSurface& surface, int32_t drawableWidth, int32_t drawableHeight);
// Draws into the off-screen surface again after the swap.
void scaledSurfaceAfterSwap(const ScaledSurface& surface);
// Frees the off-screen surface; the context must still be current.
void scaledSurfaceDrop(ScaledSurface* surface);
