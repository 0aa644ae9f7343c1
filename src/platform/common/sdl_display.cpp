// Window, GL context and presentation on SDL2, shared by the real and the scripted backend.
#include "platform/common/sdl_display.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/keyboard_map.h"

SdlDisplay sdlDisplay;

// Framebuffer objects are not in the GL 1.x headers; fetched at run time.
using GenFramebuffers = void (*)(GLsizei, GLuint*);
using BindFramebuffer = void (*)(GLenum, GLuint);
using FramebufferRenderbuffer = void (*)(GLenum, GLenum, GLenum, GLuint);
using GenRenderbuffers = void (*)(GLsizei, GLuint*);
using BindRenderbuffer = void (*)(GLenum, GLuint);
using RenderbufferStorage = void (*)(GLenum, GLenum, GLsizei, GLsizei);
using CheckFramebufferStatus = GLenum (*)(GLenum);
using BlitFramebuffer = void (*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
using DeleteFramebuffers = void (*)(GLsizei, const GLuint*);
using DeleteRenderbuffers = void (*)(GLsizei, const GLuint*);

namespace {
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

template <typename T>
bool fetch(T* out, const char* name) {
    *out = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
    return *out != nullptr;
}

bool loadFramebufferApi() {
    return fetch(&fb.genFramebuffers, "glGenFramebuffers") &&
           fetch(&fb.bindFramebuffer, "glBindFramebuffer") &&
           fetch(&fb.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           fetch(&fb.genRenderbuffers, "glGenRenderbuffers") &&
           fetch(&fb.bindRenderbuffer, "glBindRenderbuffer") &&
           fetch(&fb.renderbufferStorage, "glRenderbufferStorage") &&
           fetch(&fb.checkFramebufferStatus, "glCheckFramebufferStatus") &&
           fetch(&fb.blitFramebuffer, "glBlitFramebuffer") &&
           fetch(&fb.deleteFramebuffers, "glDeleteFramebuffers") &&
           fetch(&fb.deleteRenderbuffers, "glDeleteRenderbuffers");
}

void dropFramebuffer() {
    if (!sdlDisplay.framebuffer) return;
    fb.bindFramebuffer(FRAMEBUFFER, 0);
    fb.deleteFramebuffers(1, &sdlDisplay.framebuffer);
    fb.deleteRenderbuffers(1, &sdlDisplay.colourBuffer);
    fb.deleteRenderbuffers(1, &sdlDisplay.depthBuffer);
    sdlDisplay.framebuffer = sdlDisplay.colourBuffer = sdlDisplay.depthBuffer = 0;
}

// The game always draws at its own size; when the window is another size the picture is drawn
// off screen and scaled at presentation, so the desktop's mode never has to change.
void prepareSurface() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdlDisplay.window, &w, &h);
    bool needed = w != sdlDisplay.surfaceWidth || h != sdlDisplay.surfaceHeight;
    if (!needed) {
        dropFramebuffer();
        return;
    }
    if (sdlDisplay.framebuffer || !loadFramebufferApi()) return;
    fb.genFramebuffers(1, &sdlDisplay.framebuffer);
    fb.bindFramebuffer(FRAMEBUFFER, sdlDisplay.framebuffer);
    fb.genRenderbuffers(1, &sdlDisplay.colourBuffer);
    fb.bindRenderbuffer(RENDERBUFFER, sdlDisplay.colourBuffer);
    fb.renderbufferStorage(RENDERBUFFER, RGBA8, sdlDisplay.surfaceWidth, sdlDisplay.surfaceHeight);
    fb.framebufferRenderbuffer(FRAMEBUFFER, COLOR_ATTACHMENT0, RENDERBUFFER, sdlDisplay.colourBuffer);
    fb.genRenderbuffers(1, &sdlDisplay.depthBuffer);
    fb.bindRenderbuffer(RENDERBUFFER, sdlDisplay.depthBuffer);
    fb.renderbufferStorage(RENDERBUFFER, sdlDisplay.depthBits >= 32 ? DEPTH_COMPONENT32 : DEPTH_COMPONENT24,
                           sdlDisplay.surfaceWidth, sdlDisplay.surfaceHeight);
    fb.framebufferRenderbuffer(FRAMEBUFFER, DEPTH_ATTACHMENT, RENDERBUFFER, sdlDisplay.depthBuffer);
    if (fb.checkFramebufferStatus(FRAMEBUFFER) != FRAMEBUFFER_COMPLETE) {
        // Without a usable surface the picture is drawn straight into the window's corner.
        dropFramebuffer();
    }
}
}  // namespace

bool sdlEnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return false;
    }
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);  // a machine without them still plays
    return true;
}

namespace {
SDL_Rect desktopBounds() {
    SDL_Rect bounds = {0, 0, sdlDisplay.surfaceWidth, sdlDisplay.surfaceHeight};
    int display = sdlDisplay.window ? SDL_GetWindowDisplayIndex(sdlDisplay.window) : 0;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) SDL_GetDisplayBounds(0, &bounds);
    return bounds;
}

// Without a window manager nobody acts on the full-screen request, so the window is also placed
// over the desktop and sized to it by hand, before the request, while SDL still lets it be moved.
void coverDesktop() {
    SDL_Rect bounds = desktopBounds();
    SDL_SetWindowResizable(sdlDisplay.window, SDL_FALSE);
    SDL_SetWindowBordered(sdlDisplay.window, SDL_FALSE);
    SDL_SetWindowPosition(sdlDisplay.window, bounds.x, bounds.y);
    SDL_SetWindowSize(sdlDisplay.window, bounds.w, bounds.h);
    SDL_SetWindowFullscreen(sdlDisplay.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}
}  // namespace

bool sdlCreateWindow(const char* title, int32_t width, int32_t height, bool fullScreen) {
    if (!sdlEnsureVideo()) return false;
    sdlDisplay.surfaceWidth = width;
    sdlDisplay.surfaceHeight = height;
    sdlDisplay.windowedWidth = width;
    sdlDisplay.windowedHeight = height;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = width, h = height;
    if (fullScreen) {
        SDL_Rect bounds = desktopBounds();
        x = bounds.x;
        y = bounds.y;
        w = bounds.w;
        h = bounds.h;
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // The depth size picks the window's visual, so a driver without 32-bit depth is met here.
    for (int depth : {32, 24}) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
        sdlDisplay.window = SDL_CreateWindow(title, x, y, w, h, flags);
        if (sdlDisplay.window) break;
    }
    if (!sdlDisplay.window) return false;
    sdlDisplay.fullScreen = fullScreen;
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

void sdlSetFullScreen(bool fullScreen) {
    if (!sdlDisplay.window || fullScreen == sdlDisplay.fullScreen) return;
    if (fullScreen) {
        SDL_GetWindowSize(sdlDisplay.window, &sdlDisplay.windowedWidth, &sdlDisplay.windowedHeight);
        coverDesktop();
    } else {
        SDL_SetWindowFullscreen(sdlDisplay.window, 0);
        SDL_SetWindowBordered(sdlDisplay.window, SDL_TRUE);
        SDL_SetWindowResizable(sdlDisplay.window, SDL_TRUE);
        SDL_SetWindowSize(sdlDisplay.window, sdlDisplay.windowedWidth, sdlDisplay.windowedHeight);
        SDL_SetWindowPosition(sdlDisplay.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    sdlDisplay.fullScreen = fullScreen;
    sdlWindowResized();
}

PictureRect sdlPictureRect() {
    int w = sdlDisplay.surfaceWidth, h = sdlDisplay.surfaceHeight;
    if (sdlDisplay.window) SDL_GL_GetDrawableSize(sdlDisplay.window, &w, &h);
    const int sw = sdlDisplay.surfaceWidth, sh = sdlDisplay.surfaceHeight;
    if (sw <= 0 || sh <= 0) return {0, 0, w, h};
    int dw = w, dh = int(int64_t(w) * sh / sw);
    if (dh > h) {
        dh = h;
        dw = int(int64_t(h) * sw / sh);
    }
    return {(w - dw) / 2, (h - dh) / 2, dw, dh};
}

void sdlDesktopToSurface(int32_t desktopX, int32_t desktopY, int32_t* x, int32_t* y) {
    int wx = 0, wy = 0, ww = 1, wh = 1, dw = 1, dh = 1;
    if (sdlDisplay.window) {
        SDL_GetWindowPosition(sdlDisplay.window, &wx, &wy);
        SDL_GetWindowSize(sdlDisplay.window, &ww, &wh);
        SDL_GL_GetDrawableSize(sdlDisplay.window, &dw, &dh);
    }
    if (ww <= 0 || wh <= 0) ww = wh = dw = dh = 1;
    // Window points to drawable pixels (they differ on high-density screens), then into the picture.
    const double px = double(desktopX - wx) * dw / ww, py = double(desktopY - wy) * dh / wh;
    const PictureRect r = sdlPictureRect();
    if (r.width <= 0 || r.height <= 0) {
        *x = int32_t(px);
        *y = int32_t(py);
        return;
    }
    *x = int32_t(std::floor((px - r.x) * sdlDisplay.surfaceWidth / r.width));
    *y = int32_t(std::floor((py - r.y) * sdlDisplay.surfaceHeight / r.height));
}

bool sdlCreateContext(int32_t depthBits, int32_t colourBits) {
    if (!sdlDisplay.window) return false;
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, colourBits >= 32 ? 8 : 0);
    for (int depth : {int(depthBits), 24}) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
        sdlDisplay.context = SDL_GL_CreateContext(sdlDisplay.window);
        if (sdlDisplay.context) break;
    }
    if (!sdlDisplay.context) return false;
    if (SDL_GL_MakeCurrent(sdlDisplay.window, sdlDisplay.context) != 0) return false;
    int depth = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    sdlDisplay.depthBits = depth;
    SDL_GL_SetSwapInterval(0);  // the game sets no frame cap; a driver that refuses is fine
    prepareSurface();
    return true;
}

void sdlWindowResized() {
    if (sdlDisplay.context) prepareSurface();
}

void sdlPresent() {
    if (!sdlDisplay.window) return;
    if (sdlDisplay.framebuffer) {
        int sw = sdlDisplay.surfaceWidth, sh = sdlDisplay.surfaceHeight;
        const PictureRect r = sdlPictureRect();
        // The bars are symmetric, so the top-down place is also the bottom-up one.
        int x0 = r.x, y0 = r.y, dw = r.width, dh = r.height;
        GLfloat clearColour[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        fb.bindFramebuffer(DRAW_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        fb.bindFramebuffer(READ_FRAMEBUFFER, sdlDisplay.framebuffer);
        fb.blitFramebuffer(0, 0, sw, sh, x0, y0, x0 + dw, y0 + dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        SDL_GL_SwapWindow(sdlDisplay.window);
        fb.bindFramebuffer(FRAMEBUFFER, sdlDisplay.framebuffer);
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        if (scissor) glEnable(GL_SCISSOR_TEST);
    } else {
        SDL_GL_SwapWindow(sdlDisplay.window);
    }
    // The drawable is measured anew after every picture, so a size the window got without telling
    // (no window manager, or before its first event) is followed from the next frame on.
    prepareSurface();
}

void sdlDestroy() {
    if (sdlDisplay.context) {
        dropFramebuffer();
        SDL_GL_MakeCurrent(sdlDisplay.window, nullptr);
        SDL_GL_DeleteContext(sdlDisplay.context);
        sdlDisplay.context = nullptr;
    }
    if (sdlDisplay.window) {
        SDL_DestroyWindow(sdlDisplay.window);
        sdlDisplay.window = nullptr;
    }
}

MessageAnswer sdlMessageBox(bool owned, const char* caption, const char* text, MessageIcon icon,
                            MessageButtons buttons) {
    SDL_MessageBoxButtonData buttonData[2];
    int count = 0;
    if (buttons == MESSAGE_BUTTONS_YES_NO) {
        buttonData[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, MESSAGE_ANSWER_YES, "Yes"};
        buttonData[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MESSAGE_ANSWER_NO, "No"};
    } else {
        buttonData[count++] = {
            SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
            MESSAGE_ANSWER_OK, "OK"};
    }
    Uint32 flags = icon == MESSAGE_ICON_ERROR     ? SDL_MESSAGEBOX_ERROR
                   : icon == MESSAGE_ICON_WARNING ? SDL_MESSAGEBOX_WARNING
                                                  : SDL_MESSAGEBOX_INFORMATION;
    // The game's texts are code page 1254; the system wants UTF-8.
    std::string captionUtf8 = cp1254ToUtf8(caption ? caption : ""), textUtf8 = cp1254ToUtf8(text ? text : "");
    SDL_MessageBoxData data = {
        flags,  owned ? sdlDisplay.window : nullptr, captionUtf8.c_str(), textUtf8.c_str(), count, buttonData,
        nullptr};
    int answer = -1;
    // The game hides the pointer and holds it relative; a box needs it back while it is up.
    SDL_bool relative = SDL_GetRelativeMouseMode();
    if (relative) SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
    int shown = SDL_ShowMessageBox(&data, &answer);
    if (sdlDisplay.window) SDL_ShowCursor(SDL_DISABLE);
    if (relative) SDL_SetRelativeMouseMode(SDL_TRUE);
    if (shown != 0) std::fprintf(stderr, "%s: %s\n", captionUtf8.c_str(), textUtf8.c_str());
    return messageBoxAnswer(shown == 0, answer, buttons);
}

MessageAnswer messageBoxAnswer(bool shown, int buttonId, MessageButtons buttons) {
    const MessageAnswer goOn = buttons == MESSAGE_BUTTONS_YES_NO ? MESSAGE_ANSWER_YES : MESSAGE_ANSWER_OK;
    if (!shown) return goOn;
    // A box closed from its title bar names no button: for a question that is a refusal.
    if (buttonId < 0) return buttons == MESSAGE_BUTTONS_YES_NO ? MESSAGE_ANSWER_NO : MESSAGE_ANSWER_OK;
    return MessageAnswer(buttonId);
}
