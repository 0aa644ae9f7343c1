// The scripted backend's drawing on SDL: the off-screen driver unless the caller chose another.
#include "platform/scripted/scripted_display.h"

#include <cstdlib>

#include "platform/common/sdl_display.h"

bool scriptedDisplayReady() {
    // Tests draw without a display unless they ask for another driver.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return sdlEnsureVideo();
}

bool scriptedOpenWindow(const char* title, int32_t width, int32_t height) {
    if (sdlDisplay.window) return true;
    return scriptedDisplayReady() && sdlCreateWindow(title, width, height, false);
}

bool scriptedWindowOpen() {
    return sdlDisplay.window != nullptr;
}

bool scriptedOpenContext(int32_t depthBits, int32_t colourBits) {
    if (sdlDisplay.context) return SDL_GL_MakeCurrent(sdlDisplay.window, sdlDisplay.context) == 0;
    return sdlCreateContext(depthBits, colourBits, false);  // replays and the benchmark never wait
}

bool scriptedContextOpen() {
    return sdlDisplay.context != nullptr;
}

void scriptedPresent() {
    sdlPresent();
}

void scriptedClose() {
    sdlDestroy();
}

int32_t scriptedSurfaceWidth() {
    return sdlDisplay.surfaceWidth;
}

int32_t scriptedSurfaceHeight() {
    return sdlDisplay.surfaceHeight;
}
