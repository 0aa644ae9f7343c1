// The GLSL ES 1.00 back end's table.
#include "render/gles2/gles2.h"
#include "render/scaled_surface.h"

// Same layout as the GL 1.x table: this back end's calls in RENDER_CALLS order, then the shared
// scaled_surface calls.
const RenderBackend GLES2_RENDER_BACKEND = {
#define RENDER_ENTRY(result, name, parameters, arguments) gles2::name,
    RENDER_CALLS(RENDER_ENTRY)
#undef RENDER_ENTRY
#define RENDER_ENTRY(result, name, parameters, arguments) scaled_surface::name,
        RENDER_SURFACE_CALLS(RENDER_ENTRY)
#undef RENDER_ENTRY
};
