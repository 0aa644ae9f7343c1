// The off-screen surface and its scaled, barred presentation, shared by every windowing backend.
#include "platform/common/scaled_surface.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

namespace {
// Framebuffer objects are not in the GL 1.x headers; fetched at run time.
using GenFramebuffers = void(APIENTRY*)(GLsizei, GLuint*);
using BindFramebuffer = void(APIENTRY*)(GLenum, GLuint);
using FramebufferRenderbuffer = void(APIENTRY*)(GLenum, GLenum, GLenum, GLuint);
using GenRenderbuffers = void(APIENTRY*)(GLsizei, GLuint*);
using BindRenderbuffer = void(APIENTRY*)(GLenum, GLuint);
using RenderbufferStorage = void(APIENTRY*)(GLenum, GLenum, GLsizei, GLsizei);
using CheckFramebufferStatus = GLenum(APIENTRY*)(GLenum);
using BlitFramebuffer = void(APIENTRY*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                        GLenum);
using DeleteFramebuffers = void(APIENTRY*)(GLsizei, const GLuint*);
using DeleteRenderbuffers = void(APIENTRY*)(GLsizei, const GLuint*);

constexpr GLenum FRAMEBUFFER = 0x8D40;
constexpr GLenum READ_FRAMEBUFFER = 0x8CA8;
constexpr GLenum DRAW_FRAMEBUFFER = 0x8CA9;
constexpr GLenum RENDERBUFFER = 0x8D41;
constexpr GLenum COLOR_ATTACHMENT0 = 0x8CE0;
constexpr GLenum DEPTH_ATTACHMENT = 0x8D00;
constexpr GLenum FRAMEBUFFER_COMPLETE = 0x8CD5;
constexpr GLenum DEPTH_COMPONENT24 = 0x81A6;
constexpr GLenum DEPTH_COMPONENT32 = 0x81A7;
constexpr GLenum RGBA8 = 0x8058;

// The framebuffer entry points, held in the one file-wide instance fb, so every surface shares
// them.
struct FramebufferApi {
    GenFramebuffers genFramebuffers;
    BindFramebuffer bindFramebuffer;
    FramebufferRenderbuffer framebufferRenderbuffer;
    GenRenderbuffers genRenderbuffers;
    BindRenderbuffer bindRenderbuffer;
    RenderbufferStorage renderbufferStorage;
    CheckFramebufferStatus checkFramebufferStatus;
    BlitFramebuffer blitFramebuffer;
    DeleteFramebuffers deleteFramebuffers;
    DeleteRenderbuffers deleteRenderbuffers;
};
FramebufferApi fb;

// Casts what the lookup returns to the pointer type and reports whether the name was found.
template <typename T>
bool fetch(GlProcLookup lookup, T* out, const char* name) {
    *out = reinterpret_cast<T>(lookup(name));
    return *out != nullptr;
}

// The && chain stops at the first name the lookup cannot find; the entries after it keep what they
// held before. It runs only when a surface is about to be built.
bool loadFramebufferApi(GlProcLookup lookup) {
    return fetch(lookup, &fb.genFramebuffers, "glGenFramebuffers") &&
           fetch(lookup, &fb.bindFramebuffer, "glBindFramebuffer") &&
           fetch(lookup, &fb.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           fetch(lookup, &fb.genRenderbuffers, "glGenRenderbuffers") &&
           fetch(lookup, &fb.bindRenderbuffer, "glBindRenderbuffer") &&
           fetch(lookup, &fb.renderbufferStorage, "glRenderbufferStorage") &&
           fetch(lookup, &fb.checkFramebufferStatus, "glCheckFramebufferStatus") &&
           fetch(lookup, &fb.blitFramebuffer, "glBlitFramebuffer") &&
           fetch(lookup, &fb.deleteFramebuffers, "glDeleteFramebuffers") &&
           fetch(lookup, &fb.deleteRenderbuffers, "glDeleteRenderbuffers");
}
}  // namespace

// Does nothing when no surface exists, so it may be called again after a drop. The window's own
// framebuffer is bound first so later drawing goes to the window, and all three names are zeroed
// because the other functions test framebuffer.
void scaledSurfaceDrop(ScaledSurface* s) {
    if (!s->framebuffer) return;
    fb.bindFramebuffer(FRAMEBUFFER, 0);
    fb.deleteFramebuffers(1, &s->framebuffer);
    fb.deleteRenderbuffers(1, &s->colourBuffer);
    fb.deleteRenderbuffers(1, &s->depthBuffer);
    s->framebuffer = s->colourBuffer = s->depthBuffer = 0;
}

// The game always draws at its own size; when the window is another size the picture is drawn
// off screen and scaled at presentation, so the desktop's mode never has to change.
void scaledSurfacePrepare(ScaledSurface* s, int32_t w, int32_t h, GlProcLookup lookup) {
    // A 640x480 surface in a 1280x720 drawable needs the off-screen surface. In a 640x480
    // drawable, any surface built earlier is freed and the game draws straight into the window.
    bool needed = w != s->width || h != s->height;
    if (!needed) {
        scaledSurfaceDrop(s);
        return;
    }
    // An existing surface is kept as it is, since its buffers take the surface's size, not the
    // drawable's. Without every entry point, no surface is built.
    if (s->framebuffer || !loadFramebufferApi(lookup)) return;
    fb.genFramebuffers(1, &s->framebuffer);
    fb.bindFramebuffer(FRAMEBUFFER, s->framebuffer);
    fb.genRenderbuffers(1, &s->colourBuffer);
    fb.bindRenderbuffer(RENDERBUFFER, s->colourBuffer);
    // The buffers are the game's size; scaling happens only in the blit.
    fb.renderbufferStorage(RENDERBUFFER, RGBA8, s->width, s->height);
    fb.framebufferRenderbuffer(FRAMEBUFFER, COLOR_ATTACHMENT0, RENDERBUFFER, s->colourBuffer);
    fb.genRenderbuffers(1, &s->depthBuffer);
    fb.bindRenderbuffer(RENDERBUFFER, s->depthBuffer);
    // The depth buffer gets 32 bits only when the context got at least 32, otherwise 24.
    fb.renderbufferStorage(RENDERBUFFER, s->depthBits >= 32 ? DEPTH_COMPONENT32 : DEPTH_COMPONENT24, s->width,
                           s->height);
    fb.framebufferRenderbuffer(FRAMEBUFFER, DEPTH_ATTACHMENT, RENDERBUFFER, s->depthBuffer);
    if (fb.checkFramebufferStatus(FRAMEBUFFER) != FRAMEBUFFER_COMPLETE) {
        // Without a usable surface the picture is drawn straight into the window's corner.
        scaledSurfaceDrop(s);
    }
}

// Tries the full width first, then the full height if that picture is too tall. Example: 640x480
// in 1920x1080 gives a height of 1440, which is more than 1080, so the picture becomes 1440x1080
// at (240, 0). 64-bit products keep large sizes from overflowing.
PictureRect scaledSurfacePictureRect(const ScaledSurface& s, int32_t w, int32_t h) {
    const int sw = s.width, sh = s.height;
    // With no surface size, the whole drawable is the picture.
    if (sw <= 0 || sh <= 0) return {0, 0, w, h};
    int dw = w, dh = int(int64_t(w) * sh / sw);
    if (dh > h) {
        dh = h;
        dw = int(int64_t(h) * sw / sh);
    }
    return {(w - dw) / 2, (h - dh) / 2, dw, dh};
}

bool scaledSurfaceBlit(const ScaledSurface& s, int32_t w, int32_t h) {
    if (!s.framebuffer) return false;
    const int sw = s.width, sh = s.height;
    // The bars are symmetric, so the top-down place is also the bottom-up one; they stay black.
    const PictureRect r = scaledSurfacePictureRect(s, w, h);
    const int x0 = r.x, y0 = r.y, dw = r.width, dh = r.height;
    // The clear colour and the scissor test belong to the game; they are saved and put back so its
    // next frame sees them unchanged.
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // A scissor test left on would limit the clear to part of the window, leaving old pixels in
    // the bars.
    glDisable(GL_SCISSOR_TEST);
    fb.bindFramebuffer(DRAW_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    fb.bindFramebuffer(READ_FRAMEBUFFER, s.framebuffer);
    // Copies the whole surface into the centred rectangle; GL_LINEAR smooths the scaling.
    fb.blitFramebuffer(0, 0, sw, sh, x0, y0, x0 + dw, y0 + dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    return true;
}

// The blit left the window bound for drawing and the surface for reading; binding FRAMEBUFFER
// points both back at the surface for the next frame.
void scaledSurfaceAfterSwap(const ScaledSurface& s) {
    if (s.framebuffer) fb.bindFramebuffer(FRAMEBUFFER, s.framebuffer);
}
