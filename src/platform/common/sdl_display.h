// The SDL window and GL context both backends share, with the scaled presentation of the game's surface.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/common/scaled_surface.h"
#include "platform/platform.h"

struct SdlDisplay {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ScaledSurface surface;  // the game's fixed drawing surface
};

extern SdlDisplay sdlDisplay;

bool sdlEnsureVideo();
// Creates the window; fullScreen covers the desktop, otherwise a plain window of the surface size.
bool sdlCreateWindow(const char* title, int32_t width, int32_t height, bool fullScreen);
bool sdlCreateContext(int32_t depthBits, int32_t colourBits);
// Shows the surface, scaled to the window with the aspect kept, and swaps.
void sdlPresent();
// Re-reads the window's size and rebuilds the scaling surface if needed.
void sdlWindowResized();
void sdlDestroy();
MessageAnswer sdlMessageBox(bool owned, const char* caption, const char* text, MessageIcon icon,
                            MessageButtons buttons);
