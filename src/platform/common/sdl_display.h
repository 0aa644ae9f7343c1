// The SDL window and GL context both backends share.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/picture_rect.h"
#include "platform/platform.h"

struct SdlDisplay {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int32_t surfaceWidth = 0;  // the game's fixed drawing surface
    int32_t surfaceHeight = 0;
    int32_t depthBits = 0;  // what the context really got
    bool fullScreen = false;
    int32_t windowedWidth = 0;  // the plain window's last size, kept across full-screen spells
    int32_t windowedHeight = 0;
};

extern SdlDisplay sdlDisplay;

bool sdlEnsureVideo();
// Creates the window; fullScreen covers the desktop, otherwise a resizable window of the surface size.
bool sdlCreateWindow(const char* title, int32_t width, int32_t height, bool fullScreen);
// Switches between covering the desktop and the plain resizable window.
void sdlSetFullScreen(bool fullScreen);
// The largest picture of the surface's shape that fits the drawable, centred; the rest is bars.
PictureRect sdlPictureRect();
// A desktop position turned into surface pixels through the window's place and the scaling.
void sdlDesktopToSurface(int32_t desktopX, int32_t desktopY, int32_t* x, int32_t* y);
// The context made current; `vsync` makes each swap wait for the screen's refresh where the driver can.
bool sdlCreateContext(int32_t depthBits, int32_t colourBits, bool vsync);
// Swaps: what the render layer drew (scaled into the drawable where it differs) is shown.
void sdlPresent();
void sdlDestroy();
MessageAnswer sdlMessageBox(bool owned, const char* caption, const char* text, MessageIcon icon,
                            MessageButtons buttons);
// What a box's outcome means: a box that could not be shown answers OK or Yes, so the game goes on as
// the platform header says; one closed without a button (buttonId -1) answers No to a question.
MessageAnswer messageBoxAnswer(bool shown, int buttonId, MessageButtons buttons);
