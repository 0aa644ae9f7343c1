// Window, GL context and presentation on SDL2, shared by the real and the scripted backend.
#include "platform/common/sdl_display.h"

#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "platform/keyboard_map.h"

SdlDisplay sdlDisplay;

namespace {
void* lookup(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

void prepareSurface() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdlDisplay.window, &w, &h);
    scaledSurfacePrepare(&sdlDisplay.surface, w, h, lookup);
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
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);  // a machine without joystick support still plays
    return true;
}

bool sdlCreateWindow(const char* title, int32_t width, int32_t height, bool fullScreen) {
    if (!sdlEnsureVideo()) return false;
    sdlDisplay.surface.width = width;
    sdlDisplay.surface.height = height;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    // The depth size picks the window's visual, so a driver without 32-bit depth is met here.
    for (int depth : {32, 24}) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
        sdlDisplay.window =
            SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
        if (sdlDisplay.window) break;
    }
    if (!sdlDisplay.window) return false;
    SDL_ShowCursor(SDL_DISABLE);
    return true;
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
    sdlDisplay.surface.depthBits = depth;
    SDL_GL_SetSwapInterval(0);  // the game sets no frame cap; a driver that refuses is fine
    prepareSurface();
    return true;
}

void sdlWindowResized() {
    if (sdlDisplay.context) prepareSurface();
}

void sdlPresent() {
    if (!sdlDisplay.window) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdlDisplay.window, &w, &h);
    bool scaled = scaledSurfaceBlit(sdlDisplay.surface, w, h);
    SDL_GL_SwapWindow(sdlDisplay.window);
    if (scaled) scaledSurfaceAfterSwap(sdlDisplay.surface);
}

void sdlDestroy() {
    if (sdlDisplay.context) {
        scaledSurfaceDrop(&sdlDisplay.surface);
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
    if (shown != 0 || answer < 0) {
        std::fprintf(stderr, "%s: %s\n", captionUtf8.c_str(), textUtf8.c_str());
        return buttons == MESSAGE_BUTTONS_YES_NO ? MESSAGE_ANSWER_YES : MESSAGE_ANSWER_OK;
    }
    return MessageAnswer(answer);
}
