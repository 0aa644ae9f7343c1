// The off-screen surface and its scaled, barred presentation, for every back end that draws with GL.
#include "render/scaled_surface.h"

#include "platform/picture_rect.h"
#include "platform/platform.h"

#ifdef _WIN32
#define SURFACE_GL_CALL __stdcall
#else
#define SURFACE_GL_CALL
#endif

namespace scaled_surface {

namespace {
// GL's own types and numbers, so that this one file serves the GL 1.x and the ES 2 back ends alike.
using Enum = unsigned int;
using Name = unsigned int;

struct Api {
    void(SURFACE_GL_CALL* genFramebuffers)(int, Name*);
    void(SURFACE_GL_CALL* bindFramebuffer)(Enum, Name);
    void(SURFACE_GL_CALL* framebufferRenderbuffer)(Enum, Enum, Enum, Name);
    void(SURFACE_GL_CALL* genRenderbuffers)(int, Name*);
    void(SURFACE_GL_CALL* bindRenderbuffer)(Enum, Name);
    void(SURFACE_GL_CALL* renderbufferStorage)(Enum, Enum, int, int);
    Enum(SURFACE_GL_CALL* checkFramebufferStatus)(Enum);
    void(SURFACE_GL_CALL* blitFramebuffer)(int, int, int, int, int, int, int, int, unsigned int, Enum);
    void(SURFACE_GL_CALL* deleteFramebuffers)(int, const Name*);
    void(SURFACE_GL_CALL* deleteRenderbuffers)(int, const Name*);
    void(SURFACE_GL_CALL* getFloatv)(Enum, float*);
    unsigned char(SURFACE_GL_CALL* isEnabled)(Enum);
    void(SURFACE_GL_CALL* enable)(Enum);
    void(SURFACE_GL_CALL* disable)(Enum);
    void(SURFACE_GL_CALL* clearColor)(float, float, float, float);
    void(SURFACE_GL_CALL* clear)(unsigned int);
};
Api gl;

constexpr Enum FRAMEBUFFER = 0x8D40;
constexpr Enum READ_FRAMEBUFFER = 0x8CA8;
constexpr Enum DRAW_FRAMEBUFFER = 0x8CA9;
constexpr Enum RENDERBUFFER = 0x8D41;
constexpr Enum COLOR_ATTACHMENT0 = 0x8CE0;
constexpr Enum DEPTH_ATTACHMENT = 0x8D00;
constexpr Enum FRAMEBUFFER_COMPLETE = 0x8CD5;
constexpr Enum DEPTH_COMPONENT24 = 0x81A6;
constexpr Enum DEPTH_COMPONENT32 = 0x81A7;
constexpr Enum RGBA8 = 0x8058;
constexpr Enum COLOR_CLEAR_VALUE = 0x0C22;
constexpr Enum SCISSOR_TEST = 0x0C11;
constexpr unsigned int COLOR_BUFFER_BIT = 0x4000;
constexpr Enum LINEAR = 0x2601;

// The off-screen surface, made only while the drawable is not the surface's size.
struct Surface {
    int32_t width = 0;
    int32_t height = 0;
    Name framebuffer = 0;
    Name colourBuffer = 0;
    Name depthBuffer = 0;
};
Surface surface;

template <typename T>
bool fetch(T* out, const char* name) {
    *out = reinterpret_cast<T>(platformGlProcAddress(name));
    return *out != nullptr;
}

// Framebuffer objects are beyond GL 1.1 and the blit beyond ES 2: a context without them draws unscaled.
bool loadApi() {
    return fetch(&gl.genFramebuffers, "glGenFramebuffers") &&
           fetch(&gl.bindFramebuffer, "glBindFramebuffer") &&
           fetch(&gl.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           fetch(&gl.genRenderbuffers, "glGenRenderbuffers") &&
           fetch(&gl.bindRenderbuffer, "glBindRenderbuffer") &&
           fetch(&gl.renderbufferStorage, "glRenderbufferStorage") &&
           fetch(&gl.checkFramebufferStatus, "glCheckFramebufferStatus") &&
           fetch(&gl.blitFramebuffer, "glBlitFramebuffer") &&
           fetch(&gl.deleteFramebuffers, "glDeleteFramebuffers") &&
           fetch(&gl.deleteRenderbuffers, "glDeleteRenderbuffers") && fetch(&gl.getFloatv, "glGetFloatv") &&
           fetch(&gl.isEnabled, "glIsEnabled") && fetch(&gl.enable, "glEnable") &&
           fetch(&gl.disable, "glDisable") && fetch(&gl.clearColor, "glClearColor") &&
           fetch(&gl.clear, "glClear");
}
}  // namespace

void surfaceDrop() {
    Surface& s = surface;
    if (!s.framebuffer) return;
    gl.bindFramebuffer(FRAMEBUFFER, 0);
    gl.deleteFramebuffers(1, &s.framebuffer);
    gl.deleteRenderbuffers(1, &s.colourBuffer);
    gl.deleteRenderbuffers(1, &s.depthBuffer);
    s.framebuffer = s.colourBuffer = s.depthBuffer = 0;
}

// The game always draws at its own size; when the window is another size the picture is drawn off
// screen and scaled at presentation, so the desktop's mode never has to change.
void surfaceFit(int32_t surfaceWidth, int32_t surfaceHeight, int32_t drawableWidth, int32_t drawableHeight,
                int32_t depthBits) {
    Surface& s = surface;
    if (drawableWidth == surfaceWidth && drawableHeight == surfaceHeight) {
        surfaceDrop();
        return;
    }
    if (s.framebuffer || !loadApi()) return;
    s.width = surfaceWidth;
    s.height = surfaceHeight;
    gl.genFramebuffers(1, &s.framebuffer);
    gl.bindFramebuffer(FRAMEBUFFER, s.framebuffer);
    gl.genRenderbuffers(1, &s.colourBuffer);
    gl.bindRenderbuffer(RENDERBUFFER, s.colourBuffer);
    gl.renderbufferStorage(RENDERBUFFER, RGBA8, s.width, s.height);
    gl.framebufferRenderbuffer(FRAMEBUFFER, COLOR_ATTACHMENT0, RENDERBUFFER, s.colourBuffer);
    gl.genRenderbuffers(1, &s.depthBuffer);
    gl.bindRenderbuffer(RENDERBUFFER, s.depthBuffer);
    gl.renderbufferStorage(RENDERBUFFER, depthBits >= 32 ? DEPTH_COMPONENT32 : DEPTH_COMPONENT24, s.width,
                           s.height);
    gl.framebufferRenderbuffer(FRAMEBUFFER, DEPTH_ATTACHMENT, RENDERBUFFER, s.depthBuffer);
    if (gl.checkFramebufferStatus(FRAMEBUFFER) != FRAMEBUFFER_COMPLETE) {
        // Without a usable surface the picture is drawn straight into the window's corner.
        surfaceDrop();
    }
}

// The bars are cleared behind the back end's back (its clear colour, a scissor), so both are put back as
// they were found.
bool surfaceShow(int32_t drawableWidth, int32_t drawableHeight) {
    const Surface& s = surface;
    if (!s.framebuffer) return false;
    const PictureRect r = pictureRectIn(s.width, s.height, drawableWidth, drawableHeight);
    float clearColour[4];
    gl.getFloatv(COLOR_CLEAR_VALUE, clearColour);
    const bool scissor = gl.isEnabled(SCISSOR_TEST) != 0;
    gl.disable(SCISSOR_TEST);
    gl.bindFramebuffer(DRAW_FRAMEBUFFER, 0);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(COLOR_BUFFER_BIT);
    gl.bindFramebuffer(READ_FRAMEBUFFER, s.framebuffer);
    gl.blitFramebuffer(0, 0, s.width, s.height, r.x, r.y, r.x + r.width, r.y + r.height, COLOR_BUFFER_BIT,
                       LINEAR);
    gl.clearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    if (scissor) gl.enable(SCISSOR_TEST);
    return true;
}

void surfaceAfterSwap() {
    if (surface.framebuffer) gl.bindFramebuffer(FRAMEBUFFER, surface.framebuffer);
}

}  // namespace scaled_surface
