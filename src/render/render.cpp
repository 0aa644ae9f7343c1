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
RENDER_CALLS(RENDER_FORWARD)
#undef RENDER_FORWARD

void renderPresent() {
    glWindow.swap();
}
