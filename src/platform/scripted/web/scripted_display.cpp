// The scripted backend's drawing in a browser: a WebGL 1.0 context on the page's canvas, which the page
// may keep out of sight. Under Node there is no page, so no window opens and only the logic runs.
#include "platform/scripted/scripted_display.h"

#include <emscripten/em_asm.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include "platform/platform.h"

namespace {
const char* const CANVAS = "#canvas";
bool windowOpen = false;
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
int32_t surfaceWidth = 0;
int32_t surfaceHeight = 0;
}  // namespace

void platformChooseGlFlavour(GlFlavour) {}  // WebGL 1.0 is OpenGL ES 2 whatever is asked

void* platformGlProcAddress(const char* name) {
    return emscripten_webgl1_get_proc_address(name);
}

// The canvas keeps the game's size: nothing is scaled here.
void platformDrawableSize(int32_t* width, int32_t* height) {
    *width = windowOpen ? surfaceWidth : 0;
    *height = windowOpen ? surfaceHeight : 0;
}

int32_t platformDepthBits() {
    return context > 0 ? 24 : 0;
}

bool scriptedDisplayReady() {
    // Under Node there is no document; in a page, the canvas must be there.
    return EM_ASM_INT(
               {
                   return (typeof document) == 'undefined'
                              ? 0
                              : (document.querySelector(UTF8ToString($0)) ? 1 : 0);
               },
               CANVAS) != 0;
}

bool scriptedOpenWindow(const char*, int32_t width, int32_t height) {
    if (windowOpen) return true;
    if (!scriptedDisplayReady()) return false;
    emscripten_set_canvas_element_size(CANVAS, width, height);
    surfaceWidth = width;
    surfaceHeight = height;
    windowOpen = true;
    return true;
}

bool scriptedWindowOpen() {
    return windowOpen;
}

bool scriptedOpenContext(int32_t depthBits, int32_t) {
    if (context) return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
    if (!windowOpen) return false;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = depthBits > 0;
    attributes.antialias = false;
    // Frames are read back after the swap too, and the page's screenshots must show the last one.
    attributes.preserveDrawingBuffer = true;
    attributes.majorVersion = 1;
    context = emscripten_webgl_create_context(CANVAS, &attributes);
    return context > 0 && emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

bool scriptedContextOpen() {
    return context > 0;
}

void scriptedPresent() {}  // the canvas shows what was drawn when the page next paints

void scriptedClose() {
    if (context > 0) emscripten_webgl_destroy_context(context);
    context = 0;
    windowOpen = false;
}

int32_t scriptedSurfaceWidth() {
    return surfaceWidth;
}

int32_t scriptedSurfaceHeight() {
    return surfaceHeight;
}
