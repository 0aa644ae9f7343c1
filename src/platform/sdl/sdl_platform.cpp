// The real backend: SDL2 window, its messages, keyboard, mouse, joystick, gamepad and clock, read raw for
// the event layer.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/common/sdl_display.h"
#include "platform/common/system_input.h"
#include "platform/keyboard_map.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_gamepad.h"

namespace {
// Kept from window events only; it starts true so devices can be acquired before any focus event
// arrives.
bool focused = true;
SDL_Joystick* joystick = nullptr;
SDL_JoystickID joystickId = -1;
// True once SDL accepted relative mouse mode; while false, each mouse acquisition asks again.
bool mouseTaken = false;
// Where the system pointer was on the desktop when the window opened, before relative mode moved it.
int startPointerX = 0, startPointerY = 0;
bool wantFullScreen = true;  // how the window opens
bool vsyncWanted = true;     // whether swaps wait for the screen
// A device lost while the window was away stays lost until the game takes it again.
bool acquired[INPUT_DEVICE_COUNT] = {};

// Index of the first attached joystick that SDL cannot map as a controller, or -1; mapped ones are
// left to the gamepad reader.
int firstPlainJoystick() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (!sdlIsMappedController(i)) return i;
    return -1;
}

void closeJoystick() {
    if (joystick) SDL_JoystickClose(joystick);
    joystick = nullptr;
    joystickId = -1;
}

// Hands one SDL event to the event layer; any type not named here is dropped.
void translate(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            // SDL's quit request reaches the game as a window close, the same as the close button
            // below.
            queueEvent(WINDOW_EVENT_CLOSE);
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    queueEvent(WINDOW_EVENT_CLOSE);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // The game's surface keeps its size; only the presentation changes.
                    queueEvent(WINDOW_EVENT_SIZE, 0, sdlDisplay.surfaceWidth, sdlDisplay.surfaceHeight);
                    break;
                }
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // An event is queued only on a real change, so a repeated gain or loss from
                    // SDL gives the game one event.
                    if (!focused) queueEvent(WINDOW_EVENT_FOCUS_GAINED);
                    focused = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (focused) queueEvent(WINDOW_EVENT_FOCUS_LOST);
                    focused = false;
                    // After keysLost every device is marked unacquired, so each read returns false
                    // until the game acquires it again with the window focused.
                    keysLost();
                    for (bool& a : acquired) a = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // Scancodes become the game's key codes through dikFromSdlScancode; whether Alt was
            // held and whether this is an auto-repeat go along with the key.
            keyWentDown(dikFromSdlScancode(ev.key.keysym.scancode), (ev.key.keysym.mod & KMOD_ALT) != 0,
                        ev.key.repeat != 0);
            break;
        case SDL_KEYUP:
            keyWentUp(dikFromSdlScancode(ev.key.keysym.scancode));
            break;
        case SDL_TEXTINPUT:
            // Typed UTF-8 text is converted by utf8ToCp1254 and each resulting byte is queued as
            // its own character event.
            for (char c : utf8ToCp1254(ev.text.text)) queueEvent(WINDOW_EVENT_CHAR, uint8_t(c));
            break;
        case SDL_JOYDEVICEREMOVED:
            // Only the removal of the joystick being read closes it; a later acquisition may open
            // another.
            if (joystick && ev.jdevice.which == joystickId) {
                closeJoystick();
                acquired[INPUT_DEVICE_JOYSTICK] = false;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            sdlGamepadEvent(ev);
            break;
        default:
            break;
    }
}
}  // namespace

// Only checks that video starts and that display 0's desktop mode can be read; the size asked for
// is ignored and nothing changes here.
bool platformEnterFullScreen(int32_t, int32_t) {
    if (!sdlEnsureVideo()) return false;
    SDL_DisplayMode mode;
    return SDL_GetDesktopDisplayMode(0, &mode) == 0;
}

void platformSetFullScreen(bool fullScreen) {
    wantFullScreen = fullScreen;
    sdlSetFullScreen(fullScreen);
}

bool platformIsFullScreen() {
    // Before the window exists this is how it will open; afterwards it is the display's actual
    // state.
    return sdlDisplay.window ? sdlDisplay.fullScreen : wantFullScreen;
}

bool platformCreateWindow(const char* title, int32_t width, int32_t height) {
    // Read before the window opens and relative mode moves the pointer; systemPointerStart later
    // maps it into surface coordinates.
    SDL_GetGlobalMouseState(&startPointerX, &startPointerY);
    if (!sdlCreateWindow(title, width, height, wantFullScreen)) return false;
    // Turns on text input so typed characters arrive as SDL_TEXTINPUT events for translate.
    SDL_StartTextInput();
    return true;
}

bool platformHasWindow() {
    return sdlDisplay.window != nullptr;
}

void platformSetVsync(bool on) {
    vsyncWanted = on;
}

bool platformCreateGlContext(int32_t depthBits, int32_t colourBits) {
    // The vsync wish is read only here, so platformSetVsync must be called before the context is
    // made.
    return sdlCreateContext(depthBits, colourBits, vsyncWanted);
}

void platformSwapBuffers() {
    sdlPresent();
}

void platformDestroyWindow() {
    // The event layer closes first, then the joystick, gamepad and relative mouse mode are
    // released, and only then does the window go.
    closeEventLayer();
    closeJoystick();
    sdlCloseGamepad();
    SDL_SetRelativeMouseMode(SDL_FALSE);
    sdlDestroy();
}

MessageAnswer platformMessageBox(bool owned, const char* caption, const char* text, MessageIcon icon,
                                 MessageButtons buttons) {
    return sdlMessageBox(owned, caption, text, icon, buttons);
}

uint32_t systemMilliseconds() {
    return SDL_GetTicks();
}

// Polls until something is queued or SDL runs dry, so events that queue nothing are drained while
// others are handed over about one at a time; a text event can still queue several characters.
void systemPumpEvents() {
    SDL_Event ev;
    while (!eventQueued() && SDL_PollEvent(&ev)) translate(ev);
}

bool systemFocused() {
    return focused;
}

bool systemJoystickPlugged() {
    return joystick != nullptr;
}

bool systemDevicePresent(InputDevice device) {
    switch (device) {
        case INPUT_DEVICE_KEYBOARD:
            return true;
        case INPUT_DEVICE_MOUSE:
            return true;
        case INPUT_DEVICE_JOYSTICK:
            // Present if one is already open or a plain one could be opened; mapped controllers
            // don't count here.
            return joystick != nullptr || firstPlainJoystick() >= 0;
        default:
            return false;
    }
}

bool systemAcquireDevice(InputDevice device) {
    // Nothing is acquired without focus and a window; the flag is set before the per-device work,
    // and the joystick case then overwrites it with whether one is open.
    if (!focused || !sdlDisplay.window) return false;
    acquired[device] = true;
    switch (device) {
        case INPUT_DEVICE_KEYBOARD:
            return true;
        case INPUT_DEVICE_MOUSE:
            // If SDL refuses relative mode, the mouse is still reported as acquired and the next
            // acquisition tries again.
            if (!mouseTaken) mouseTaken = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
            // Motion from before the game took the mouse, or gathered while the window was away, is
            // dropped: the pointer goes on from where the player left it.
            SDL_GetRelativeMouseState(nullptr, nullptr);
            return true;
        case INPUT_DEVICE_JOYSTICK:
            // Hot-plug: the first plain joystick attached is taken whenever there is none; a mapped
            // controller is read as a gamepad instead.
            if (!joystick && firstPlainJoystick() >= 0) {
                joystick = SDL_JoystickOpen(firstPlainJoystick());
                // The instance id is kept so the removal event for this joystick can be matched in
                // translate.
                joystickId = joystick ? SDL_JoystickInstanceID(joystick) : -1;
            }
            acquired[device] = joystick != nullptr;
            return joystick != nullptr;
        default:
            return false;
    }
}

bool systemReadKeyboard(uint8_t state[KEYBOARD_SNAPSHOT_SIZE]) {
    // Returns false and leaves state untouched while unfocused or not acquired.
    if (!focused || !acquired[INPUT_DEVICE_KEYBOARD]) return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    std::memset(state, 0, KEYBOARD_SNAPSHOT_SIZE);
    for (int sc = 0; sc < count; ++sc) {
        if (!keys[sc]) continue;
        // A scancode with no key code, or one outside the snapshot, is skipped; every held key
        // that maps sets its byte to 0x80.
        int dik = dikFromSdlScancode(sc);
        if (dik > 0 && dik < KEYBOARD_SNAPSHOT_SIZE) state[dik] = 0x80;
    }
    return true;
}

bool systemReadMouse(MouseSnapshot* state) {
    if (!focused || !acquired[INPUT_DEVICE_MOUSE]) return false;
    int dx = 0, dy = 0;
    // Returns the motion gathered since the last call, so each read gives one frame's movement;
    // left, right, middle and X1 fill the four button slots in that order.
    Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
    std::memset(state, 0, sizeof *state);
    state->dx = dx;
    state->dy = dy;
    state->buttons[0] = (buttons & SDL_BUTTON_LMASK) ? 0x80 : 0;
    state->buttons[1] = (buttons & SDL_BUTTON_RMASK) ? 0x80 : 0;
    state->buttons[2] = (buttons & SDL_BUTTON_MMASK) ? 0x80 : 0;
    state->buttons[3] = (buttons & SDL_BUTTON_X1MASK) ? 0x80 : 0;
    return true;
}

bool systemReadJoystick(JoystickSnapshot* state) {
    if (!focused || !acquired[INPUT_DEVICE_JOYSTICK] || !joystick || !SDL_JoystickGetAttached(joystick))
        return false;
    SDL_JoystickUpdate();
    std::memset(state, 0, sizeof *state);
    // Only buttons are read, up to the smaller of the device's count and JOYSTICK_BUTTON_COUNT;
    // every other field stays zero from the memset.
    int n = SDL_JoystickNumButtons(joystick);
    for (int i = 0; i < JOYSTICK_BUTTON_COUNT && i < n; ++i)
        state->buttons[i] = SDL_JoystickGetButton(joystick, i) ? 0x80 : 0;
    return true;
}

bool systemReadGamepad(GamepadSnapshot* state) {
    // The gamepad needs focus but, unlike the other devices, no acquisition.
    return focused && sdlReadGamepad(state);
}

void systemPointerStart(int32_t* x, int32_t* y) {
    // The desktop position saved when the window was made, mapped into the game's surface
    // coordinates by sdlDesktopToSurface.
    sdlDesktopToSurface(startPointerX, startPointerY, x, y);
}
