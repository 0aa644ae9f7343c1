// The scripted display with nothing behind it: no window system, no GL context. The window and context
// are flags, a present shows nothing, and there is no picture to read back. With the null render back end
// a journal replays with no display server and no GL at all.
#include "platform/scripted/scripted_display.h"

#include "platform/platform.h"
#include "platform/script.h"

namespace {
bool windowOpen = false;
bool contextOpen = false;
int32_t surfaceWidth = 0;
int32_t surfaceHeight = 0;
}  // namespace

// No context is ever made, so no flavour of one either; a back end that asks for GL gets none.
void platformChooseGlFlavour(GlFlavour) {}

void* platformGlProcAddress(const char*) {
    return nullptr;
}

// The drawable is the game's surface: nothing is ever scaled.
void platformDrawableSize(int32_t* width, int32_t* height) {
    *width = windowOpen ? surfaceWidth : 0;
    *height = windowOpen ? surfaceHeight : 0;
}

int32_t platformDepthBits() {
    return 0;
}

bool scriptedDisplayReady() {
    return true;
}

bool scriptedOpenWindow(const char*, int32_t width, int32_t height) {
    if (!windowOpen) {
        surfaceWidth = width;
        surfaceHeight = height;
    }
    windowOpen = true;
    return true;
}

bool scriptedWindowOpen() {
    return windowOpen;
}

bool scriptedOpenContext(int32_t, int32_t) {
    contextOpen = windowOpen;
    return contextOpen;
}

bool scriptedContextOpen() {
    return contextOpen;
}

void scriptedPresent() {}

void scriptedClose() {
    windowOpen = false;
    contextOpen = false;
}

int32_t scriptedSurfaceWidth() {
    return surfaceWidth;
}

int32_t scriptedSurfaceHeight() {
    return surfaceHeight;
}

// Nothing draws here: a drawing test has no GL to ask for, and no picture to read.
bool scriptEnsureGl(int, int) {
    return false;
}

Picture scriptReadPicture() {
    return {};
}
