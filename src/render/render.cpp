// Every call of render.h, forwarded to the back end in use, and the choice of back end.
#include "render/render.h"

#include "platform/gl_window.h"
#include "platform/platform.h"
#include "render/render_backend.h"

namespace {
#ifdef ZARVOLA_RENDER_NO_GL1
const RenderBackend* backend = &GLES2_RENDER_BACKEND;  // a build without GL 1.x (the browser's)
#else
const RenderBackend* backend = &GL1_RENDER_BACKEND;
#endif
}  // namespace

bool renderUseBackend(RenderBackendKind kind) {
    switch (kind) {
        case RENDER_BACKEND_GL1:
#ifdef ZARVOLA_RENDER_NO_GL1
            return false;
#else
            backend = &GL1_RENDER_BACKEND;
            platformChooseGlFlavour(GL_FLAVOUR_DESKTOP);
            return true;
#endif
        case RENDER_BACKEND_GLES2:
#ifdef ZARVOLA_RENDER_GLES2
            backend = &GLES2_RENDER_BACKEND;
            platformChooseGlFlavour(GL_FLAVOUR_ES2);
            return true;
#else
            return false;
#endif
        case RENDER_BACKEND_NULL:
            backend = &NULL_RENDER_BACKEND;
            return true;
    }
    return false;
}

#define RENDER_FORWARD(result, name, parameters, arguments) \
    result name parameters {                                \
        return backend->name arguments;                     \
    }
RENDER_FORWARDED_CALLS(RENDER_FORWARD)
#undef RENDER_FORWARD

namespace {
// The game's picture, whatever the window's drawable: renderInit's size.
int32_t surfaceWidth = 0;
int32_t surfaceHeight = 0;
}  // namespace

bool renderInit(int32_t width, int32_t height) {
    surfaceWidth = width;
    surfaceHeight = height;
    if (!backend->renderInit(width, height)) return false;
    renderFitWindow();
    return true;
}

// The drawable is measured anew each time, so a size the window got without telling (no window manager,
// or before its first event) is followed from the next frame on.
void renderFitWindow() {
    int32_t width = 0, height = 0;
    platformDrawableSize(&width, &height);
    if (width > 0 && height > 0)
        backend->surfaceFit(surfaceWidth, surfaceHeight, width, height, platformDepthBits());
}

void renderPresent() {
    if (glWindow.drawOverPicture) glWindow.drawOverPicture();
    int32_t width = 0, height = 0;
    platformDrawableSize(&width, &height);
    const bool scaled = width > 0 && height > 0 && backend->surfaceShow(width, height);
    glWindow.swap();
    if (scaled) backend->surfaceAfterSwap();
    renderFitWindow();
}

void renderReleaseWindow() {
    backend->surfaceDrop();
}
