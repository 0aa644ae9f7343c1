// The off-screen surface and its scaled, barred presentation (the surface steps of render_backend.h),
// shared by the GL back ends. Every GL call it makes is fetched from the context, so it needs neither
// GL 1.x's headers nor ES 2's.
#pragma once

#include "render/render_backend.h"

namespace scaled_surface {
RENDER_SURFACE_CALLS(RENDER_DECLARE)
}  // namespace scaled_surface
