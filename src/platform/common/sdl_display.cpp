// Window, GL context and presentation on SDL2, shared by the real and the scripted backend.
#include "platform/common/sdl_display.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/keyboard_map.h"

// The single window, context and sizes that every function in this file reads and changes.
SdlDisplay sdlDisplay;

namespace {
// Read only when the window is made, so platformChooseGlFlavour must run before sdlCreateWindow.
GlFlavour glFlavour = GL_FLAVOUR_DESKTOP;
}  // namespace

void platformChooseGlFlavour(GlFlavour flavour) {
    glFlavour = flavour;
}

void* platformGlProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

// Both sizes are 0 when there is no window.
void platformDrawableSize(int32_t* width, int32_t* height) {
    int w = 0, h = 0;
    if (sdlDisplay.window) SDL_GL_GetDrawableSize(sdlDisplay.window, &w, &h);
    *width = w;
    *height = h;
}

// 0 until a context exists; after that, the depth the context actually got, which may be less than
// was asked.
int32_t platformDepthBits() {
    return sdlDisplay.context ? sdlDisplay.depthBits : 0;
}

// Returns at once when video is already initialised, so repeated calls are harmless. The hints go
// in before initialisation: the window is not minimised when it loses focus, and joystick events
// are not delivered in the background.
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
// Bounds of the display the window is on. Display 0 is used when there is no window, the index is
// negative, or the first query fails; the surface size stays only if display 0 fails too.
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

// Records the surface size, which is also the first windowed size, then sets up the GL attributes
// for the chosen flavour with 8 bits per colour.
bool sdlCreateWindow(const char* title, int32_t width, int32_t height, bool fullScreen) {
    if (!sdlEnsureVideo()) return false;
    sdlDisplay.surfaceWidth = width;
    sdlDisplay.surfaceHeight = height;
    sdlDisplay.windowedWidth = width;
    sdlDisplay.windowedHeight = height;
    if (glFlavour == GL_FLAVOUR_ES2) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = width, h = height;
    // Full screen starts borderless over the whole desktop; windowed mode starts at the surface's
    // size, centred and resizable.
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
    // When neither depth gives a window this returns false, and fullScreen keeps its old value.
    if (!sdlDisplay.window) return false;
    sdlDisplay.fullScreen = fullScreen;
    // The pointer stays hidden while the window exists; sdlMessageBox shows it only while a box is
    // up.
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

// Does nothing without a window or when already in the wanted mode, so a repeated request cannot
// overwrite the saved windowed size with the full-screen one.
void sdlSetFullScreen(bool fullScreen) {
    if (!sdlDisplay.window || fullScreen == sdlDisplay.fullScreen) return;
    if (fullScreen) {
        // The windowed size is saved before the desktop is covered, so that leaving full screen
        // brings it back.
        SDL_GetWindowSize(sdlDisplay.window, &sdlDisplay.windowedWidth, &sdlDisplay.windowedHeight);
        coverDesktop();
    } else {
        // Undoes coverDesktop in reverse: full screen off first, then the border, resizing and the
        // saved size, centred.
        SDL_SetWindowFullscreen(sdlDisplay.window, 0);
        SDL_SetWindowBordered(sdlDisplay.window, SDL_TRUE);
        SDL_SetWindowResizable(sdlDisplay.window, SDL_TRUE);
        SDL_SetWindowSize(sdlDisplay.window, sdlDisplay.windowedWidth, sdlDisplay.windowedHeight);
        SDL_SetWindowPosition(sdlDisplay.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    sdlDisplay.fullScreen = fullScreen;
}

// With no window the drawable is taken to be the surface size.
PictureRect sdlPictureRect() {
    int w = sdlDisplay.surfaceWidth, h = sdlDisplay.surfaceHeight;
    if (sdlDisplay.window) SDL_GL_GetDrawableSize(sdlDisplay.window, &w, &h);
    return pictureRectIn(sdlDisplay.surfaceWidth, sdlDisplay.surfaceHeight, w, h);
}

// Turns a desktop position into surface pixels. Example: a window at the desktop's origin whose
// points equal its pixels, with the picture at (0, 0) 1280x960 for a 640x480 surface, maps (640,
// 480) to (320, 240). Points in the bars land below 0 or beyond the surface.
void sdlDesktopToSurface(int32_t desktopX, int32_t desktopY, int32_t* x, int32_t* y) {
    int wx = 0, wy = 0, ww = 1, wh = 1, dw = 1, dh = 1;
    if (sdlDisplay.window) {
        SDL_GetWindowPosition(sdlDisplay.window, &wx, &wy);
        SDL_GetWindowSize(sdlDisplay.window, &ww, &wh);
        SDL_GL_GetDrawableSize(sdlDisplay.window, &dw, &dh);
    }
    // A window size of 0 would divide by zero, so every scale falls back to 1.
    if (ww <= 0 || wh <= 0) ww = wh = dw = dh = 1;
    // Window points to drawable pixels (they differ on high-density screens), then into the picture.
    const double px = double(desktopX - wx) * dw / ww, py = double(desktopY - wy) * dh / wh;
    const PictureRect r = sdlPictureRect();
    // An empty picture gives nothing to scale by, so the drawable pixels are returned unchanged.
    if (r.width <= 0 || r.height <= 0) {
        *x = int32_t(px);
        *y = int32_t(py);
        return;
    }
    *x = int32_t(std::floor((px - r.x) * sdlDisplay.surfaceWidth / r.width));
    *y = int32_t(std::floor((py - r.y) * sdlDisplay.surfaceHeight / r.height));
}

// Alpha bits are requested only for 32-bit colour. The requested depth is tried first, then 24,
// and the depth actually obtained is read back once the context is current.
bool sdlCreateContext(int32_t depthBits, int32_t colourBits, bool vsync) {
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
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);  // a driver that refuses either is fine
    return true;
}

void sdlPresent() {
    if (sdlDisplay.window) SDL_GL_SwapWindow(sdlDisplay.window);
}

// The context is released and deleted before its window is destroyed. Both pointers are set to
// null so a second call does nothing.
void sdlDestroy() {
    if (sdlDisplay.context) {
        SDL_GL_MakeCurrent(sdlDisplay.window, nullptr);
        SDL_GL_DeleteContext(sdlDisplay.context);
        sdlDisplay.context = nullptr;
    }
    if (sdlDisplay.window) {
        SDL_DestroyWindow(sdlDisplay.window);
        sdlDisplay.window = nullptr;
    }
}

// Builds a single OK button or a Yes/No pair, each button's id being its MessageAnswer. Enter
// picks OK or Yes, Escape picks OK or No, and owned ties the box to the game window.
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
    // Stays -1 when the box closes without a button being pressed.
    int answer = -1;
    // The game hides the pointer and holds it relative; a box needs it back while it is up.
    SDL_bool relative = SDL_GetRelativeMouseMode();
    if (relative) SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
    // If the box cannot be shown, the text still reaches stderr, and messageBoxAnswer picks the
    // answer.
    int shown = SDL_ShowMessageBox(&data, &answer);
    // The pointer is hidden again only while a window exists.
    if (sdlDisplay.window) SDL_ShowCursor(SDL_DISABLE);
    if (relative) SDL_SetRelativeMouseMode(SDL_TRUE);
    if (shown != 0) std::fprintf(stderr, "%s: %s\n", captionUtf8.c_str(), textUtf8.c_str());
    return messageBoxAnswer(shown == 0, answer, buttons);
}

// A box that could not be shown answers Yes or OK, so the game carries on as though the player
// agreed. Otherwise the button id is itself the answer.
MessageAnswer messageBoxAnswer(bool shown, int buttonId, MessageButtons buttons) {
    const MessageAnswer goOn = buttons == MESSAGE_BUTTONS_YES_NO ? MESSAGE_ANSWER_YES : MESSAGE_ANSWER_OK;
    if (!shown) return goOn;
    // A box closed from its title bar names no button: for a question that is a refusal.
    if (buttonId < 0) return buttons == MESSAGE_BUTTONS_YES_NO ? MESSAGE_ANSWER_NO : MESSAGE_ANSWER_OK;
    return MessageAnswer(buttonId);
}
