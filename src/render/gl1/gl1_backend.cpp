// The GL 1.x back end's table.
#include "render/gl1/gl1.h"
#include "render/scaled_surface.h"

// Aggregate initialisation follows the struct's field order: every RENDER_CALLS entry from gl1,
// then the surface calls from scaled_surface.
const RenderBackend GL1_RENDER_BACKEND = {
#define RENDER_ENTRY(result, name, parameters, arguments) gl1::name,
    RENDER_CALLS(RENDER_ENTRY)
#undef RENDER_ENTRY
#define RENDER_ENTRY(result, name, parameters, arguments) scaled_surface::name,
        RENDER_SURFACE_CALLS(RENDER_ENTRY)
#undef RENDER_ENTRY
};
