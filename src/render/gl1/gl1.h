// The GL 1.x back end's functions, one for every call of render.h.
#pragma once

#include "render/render_backend.h"

namespace gl1 {
RENDER_CALLS(RENDER_DECLARE)
}  // namespace gl1
