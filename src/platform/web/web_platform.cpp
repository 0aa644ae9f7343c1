// The browser backend: the page's canvas with a WebGL 1 context, its key, pointer, focus and gamepad
// events through Emscripten's html5 API (keys only while the canvas has the focus), the clock from
// performance.now(), and message boxes as the page's own dialog. The page script (web/page.js) supplies the
// few hooks named Module.zarvola*.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/common/system_input.h"
#include "platform/keyboard_map.h"
#include "platform/platform.h"
#include "platform/web/web_gamepad.h"
#include "platform/web/web_keys.h"

namespace {
constexpr const char* CANVAS = "#canvas";

bool focused = true;
bool windowOpen = false;
int32_t canvasWidth = 0;  // the game's surface: the page scales the canvas, the game never does
int32_t canvasHeight = 0;
bool fullScreenWanted = false;
GlFlavour glFlavour = GL_FLAVOUR_DESKTOP;
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
bool firstFrameShown = false;
// Keys held, by the game's scan code, as the page's events tell them; the event layer keeps the quick taps.
bool keyDown[KEYBOARD_SNAPSHOT_SIZE] = {};
// Pointer movement gathered between reads, and the buttons held.
int32_t mouseDx = 0, mouseDy = 0;
bool mouseButton[MOUSE_BUTTON_COUNT] = {};
bool mouseTapped[MOUSE_BUTTON_COUNT] = {};  // as `tapped`, for a quick click
bool pointerLocked = false;
// A tap on the picture, as mouse reads to come: each read's movement and whether the left button is
// down in it.
struct PointerStep {
    int32_t dx, dy;
    bool down;
};
std::deque<PointerStep> pointerSteps;
bool acquired[INPUT_DEVICE_COUNT] = {};
int32_t pointerStartX = 0, pointerStartY = 0;

// The page's hooks; each does nothing when the page lacks it (the game then still runs).
EM_JS(void, pageFullScreen, (int on), {
    if (Module.zarvolaFullScreen) Module.zarvolaFullScreen(!!on);
});
// The page may have asked for full screen already, inside the key's own event: it tells the state the
// game's toggle starts from.
EM_JS(int, pageIsFullScreen, (), {
    if (Module.zarvolaIsFullScreen) return Module.zarvolaIsFullScreen() ? 1 : 0;
    return document.fullscreenElement ? 1 : 0;
});
EM_JS(void, pageDialog, (const char* caption, const char* text, int icon, int yesNo), {
    if (Module.zarvolaDialog) Module.zarvolaDialog(UTF8ToString(caption), UTF8ToString(text), icon, !!yesNo);
});
EM_JS(int, pageHasDialog, (), { return Module.zarvolaDialog ? 1 : 0; });
EM_JS(int, pageDialogOpen, (), {
    var d = document.getElementById('dialog');
    return d && d.open ? 1 : 0;
});
EM_JS(int, pageKeepsPointer, (), { return Module.zarvolaNoLock ? 1 : 0; });
EM_JS(void, pageFirstFrame, (), {
    if (Module.zarvolaFirstFrame) Module.zarvolaFirstFrame();
});
EM_JS(void, pageFocusCanvas, (), {
    var c = document.getElementById('canvas');
    if (c && document.activeElement != c) c.focus();
});

void typedCharacters(const EmscriptenKeyboardEvent* e) {
    for (char c : typedByKey(e->key, e->ctrlKey, e->altKey, e->metaKey))
        queueEvent(WINDOW_EVENT_CHAR, uint8_t(c));
}

void releaseEverything() {
    std::memset(keyDown, 0, sizeof keyDown);
    keysLost();
    std::memset(mouseButton, 0, sizeof mouseButton);
    std::memset(mouseTapped, 0, sizeof mouseTapped);
    mouseDx = mouseDy = 0;
}

void setFocused(bool now) {
    if (now == focused) return;
    focused = now;
    queueEvent(now ? WINDOW_EVENT_FOCUS_GAINED : WINDOW_EVENT_FOCUS_LOST);
    if (!now) {
        // Keys let go while the page was away never report it: nothing stays held.
        releaseEverything();
        for (bool& a : acquired) a = false;
    }
}

// The game has the player while its canvas (or the page's field that takes the name entry's text from a
// device's own keyboard) has the focus in a shown, focused page: Tab or a click elsewhere gives the
// keys back to the page.
bool pageFocused() {
    return EM_ASM_INT({
               var c = document.getElementById('canvas');
               var typing = document.getElementById('typing');
               var mine = document.activeElement == c || (typing && document.activeElement == typing);
               return document.hasFocus() && !document.hidden && mine ? 1 : 0;
           }) != 0;
}

// When the browser takes the pointer back without an Escape seen yet, the Escape that took it may still
// be on its way (the unlock and the key come in either order): the pause waits for it a moment, so
// that the key does the pausing rather than undo a pause already made.
constexpr double ESCAPE_WAIT_MS = 250.0;
double unlockedAt = -1.0;

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
    // Keys that answer a message box are the box's.
    if (pageDialogOpen()) return EM_FALSE;
    const int dik = dikFromKeyCode(e->code);
    // Tab moves the focus on, as on any page.
    if (dik == 15) return EM_FALSE;
    if (dik == 1) unlockedAt = -1.0;  // the Escape that unlocked the pointer: it pauses
    if (dik > 0) keyDown[dik] = true;
    // The event layer makes the window keys' event (the game decides what it does: they are rebindable; the
    // page still counts as touched by the player when the game asks for full screen in the frame that
    // follows), Backspace's and the control characters.
    keyWentDown(dik, e->altKey, e->repeat);
    // Escape pauses a race: the pointer goes back to the player, as every browser does on Escape.
    if (dik == 1 && pointerLocked) emscripten_exit_pointerlock();
    typedCharacters(e);
    // The game's keys are the game's: no scrolling, no browser shortcut (F5, F11, Tab, Space...).
    // Keys it does not know (F12, the system keys) keep their browser meaning.
    return dik > 0 ? EM_TRUE : EM_FALSE;
}

EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* e, void*) {
    const int dik = dikFromKeyCode(e->code);
    if (dik <= 0) return EM_FALSE;
    keyDown[dik] = false;
    keyWentUp(dik);
    return EM_TRUE;
}

int mouseButtonIndex(unsigned short button) {
    // The DOM's order is left, middle, right, back; the game's is left, right, middle, X1.
    switch (button) {
        case 0:
            return 0;
        case 2:
            return 1;
        case 1:
            return 2;
        case 3:
            return 3;
        default:
            return -1;
    }
}

EM_BOOL onMouseButton(int type, const EmscriptenMouseEvent* e, void*) {
    const int i = mouseButtonIndex(e->button);
    if (i >= 0) {
        mouseButton[i] = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
        if (mouseButton[i]) mouseTapped[i] = true;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        pageFocusCanvas();
        // The pointer is the game's while it plays: locked on a click, let go by Escape.
        if (!pointerLocked && !pageKeepsPointer()) emscripten_request_pointerlock(CANVAS, EM_FALSE);
    }
    return EM_TRUE;
}

// Where the pointer last was over the canvas (page pixels), while it is not locked.
bool pointerSeen = false;
long lastClientX = 0, lastClientY = 0;

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* e, void*) {
    if (pointerLocked) {
        mouseDx += e->movementX;
        mouseDy += e->movementY;
        return EM_FALSE;
    }
    // Unlocked, the movement is the pointer's own way across the page: the same counts, and exact
    // under headless browsers, whose movement fields are not.
    if (pointerSeen) {
        mouseDx += int32_t(e->clientX - lastClientX);
        mouseDy += int32_t(e->clientY - lastClientY);
    }
    pointerSeen = true;
    lastClientX = e->clientX;
    lastClientY = e->clientY;
    return EM_FALSE;
}

EM_BOOL onMouseLeave(int, const EmscriptenMouseEvent*, void*) {
    pointerSeen = false;  // it comes back wherever it comes back
    return EM_FALSE;
}

EM_BOOL onPointerLock(int, const EmscriptenPointerlockChangeEvent* e, void*) {
    const bool wasLocked = pointerLocked;
    pointerLocked = e->isActive;
    pointerSeen = false;
    // The browser took the pointer back (Escape, or a switch away): as when the window loses the
    // player, a race pauses; the page keeps its focus.
    // Escape itself is the game's pause key: then the key does the pausing (a pause and a second
    // Escape in the same frame would resume at once).
    const bool escape = keyDown[1] || keyTapped(1);
    if (wasLocked && !pointerLocked && focused && !escape) unlockedAt = emscripten_get_now();
    return EM_FALSE;
}

// The pointer was taken back and no Escape came: as when the window loses the player.
void pauseForUnlock() {
    if (unlockedAt < 0.0 || emscripten_get_now() - unlockedAt < ESCAPE_WAIT_MS) return;
    unlockedAt = -1.0;
    if (!focused) return;
    queueEvent(WINDOW_EVENT_FOCUS_LOST);
    queueEvent(WINDOW_EVENT_FOCUS_GAINED);
    std::memset(mouseButton, 0, sizeof mouseButton);
}

EM_BOOL onFocusChange(int, const EmscriptenFocusEvent*, void*) {
    setFocused(pageFocused());
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent*, void*) {
    setFocused(pageFocused());
    return EM_FALSE;
}

void listen() {
    const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(CANVAS, nullptr, EM_TRUE, onKeyDown);
    emscripten_set_keyup_callback(CANVAS, nullptr, EM_TRUE, onKeyUp);
    emscripten_set_mousedown_callback(CANVAS, nullptr, EM_TRUE, onMouseButton);
    emscripten_set_mouseup_callback(win, nullptr, EM_TRUE, onMouseButton);
    // Movement over the canvas, or anywhere while it holds the pointer locked (the events then go to it).
    emscripten_set_mousemove_callback(CANVAS, nullptr, EM_TRUE, onMouseMove);
    emscripten_set_mouseleave_callback(CANVAS, nullptr, EM_TRUE, onMouseLeave);
    emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                              onPointerLock);
    emscripten_set_blur_callback(win, nullptr, EM_TRUE, onFocusChange);
    emscripten_set_focus_callback(win, nullptr, EM_TRUE, onFocusChange);
    emscripten_set_blur_callback(CANVAS, nullptr, EM_TRUE, onFocusChange);
    emscripten_set_focus_callback(CANVAS, nullptr, EM_TRUE, onFocusChange);
    emscripten_set_blur_callback("#typing", nullptr, EM_TRUE, onFocusChange);
    emscripten_set_focus_callback("#typing", nullptr, EM_TRUE, onFocusChange);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
}

// The first gamepad with the standard mapping (the game's mapped gamepad), or the first without it
// (a plain joystick); -1 when there is none.
int firstGamepad(bool standard, EmscriptenGamepadEvent* state) {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return -1;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        if (emscripten_get_gamepad_status(i, state) != EMSCRIPTEN_RESULT_SUCCESS || !state->connected)
            continue;
        if ((std::strcmp(state->mapping, "standard") == 0) == standard) return i;
    }
    return -1;
}
}  // namespace

void platformChooseGlFlavour(GlFlavour flavour) {
    glFlavour = flavour;
}

void* platformGlProcAddress(const char* name) {
    return emscripten_webgl_get_proc_address(name);
}

// The page is always there to cover: full screen is had on request (F11, Alt+Enter, the page's button).
bool platformEnterFullScreen(int32_t, int32_t) {
    return true;
}

void platformSetFullScreen(bool fullScreen) {
    fullScreenWanted = fullScreen;
    // A page may not take the screen on its own: the settings file's wish at start-up is left for the
    // player's key or button. Later the browser grants it only just after the player's input (a key's
    // frame is well within that).
    if (windowOpen && fullScreen != bool(pageIsFullScreen())) pageFullScreen(fullScreen);
}

bool platformIsFullScreen() {
    return windowOpen ? pageIsFullScreen() != 0 : fullScreenWanted;
}

bool platformCreateWindow(const char*, int32_t width, int32_t height) {
    // The canvas keeps the game's size; the page scales it with bars to whatever room it has.
    if (emscripten_set_canvas_element_size(CANVAS, width, height) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    listen();
    focused = pageFocused();
    windowOpen = true;
    canvasWidth = width;
    canvasHeight = height;
    pointerStartX = width / 2;
    pointerStartY = height / 2;
    return true;
}

bool platformHasWindow() {
    return windowOpen;
}

bool platformCreateGlContext(int32_t, int32_t) {
    if (!windowOpen || glFlavour != GL_FLAVOUR_ES2) return false;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;  // the page behind never shows through the picture
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // Kept after it is shown, so a screenshot of the page reads the finished picture.
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    context = emscripten_webgl_create_context(CANVAS, &attributes);
    if (context <= 0) return false;
    return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

void platformSetVsync(bool) {
    // The browser paces every frame to the screen's refresh.
}

void platformSwapBuffers() {
    // The browser shows the canvas when the frame's callback returns.
    if (!firstFrameShown) {
        firstFrameShown = true;
        pageFirstFrame();
    }
}

void platformDrawableSize(int32_t* width, int32_t* height) {
    *width = windowOpen ? canvasWidth : 0;
    *height = windowOpen ? canvasHeight : 0;
}

int32_t platformDepthBits() {
    return context > 0 ? 24 : 0;
}

void platformDestroyWindow() {
    closeEventLayer();
    // The page may start the game anew ("Play again"): nothing of this run listens any more.
    emscripten_html5_remove_all_event_listeners();
    if (pointerLocked) emscripten_exit_pointerlock();
    if (context > 0) emscripten_webgl_destroy_context(context);
    context = 0;
    windowOpen = false;
}

MessageAnswer platformMessageBox(bool, const char* caption, const char* text, MessageIcon icon,
                                 MessageButtons buttons) {
    const std::string captionUtf8 = cp1254ToUtf8(caption ? caption : "");
    const std::string textUtf8 = cp1254ToUtf8(text ? text : "");
    const MessageAnswer goOn = buttons == MESSAGE_BUTTONS_YES_NO ? MESSAGE_ANSWER_YES : MESSAGE_ANSWER_OK;
    if (!pageHasDialog()) {
        std::fprintf(stderr, "%s: %s\n", captionUtf8.c_str(), textUtf8.c_str());
        return goOn;
    }
    // A page cannot wait inside a call without freezing: the dialog stands over the game, and the game's
    // frames stop until the player closes it (the page resumes them). The game goes on as after OK or Yes.
    if (pointerLocked) emscripten_exit_pointerlock();
    pageDialog(captionUtf8.c_str(), textUtf8.c_str(), int(icon), buttons == MESSAGE_BUTTONS_YES_NO);
    emscripten_pause_main_loop();
    return goOn;
}

uint32_t systemMilliseconds() {
    return uint32_t(uint64_t(emscripten_get_now()));
}

void systemPumpEvents() {
    // The page's events arrive between frames and are queued as they come.
    pauseForUnlock();
}

bool systemFocused() {
    return focused;
}

bool systemJoystickPlugged() {
    EmscriptenGamepadEvent state;
    return firstGamepad(false, &state) >= 0;
}

bool systemDevicePresent(InputDevice device) {
    switch (device) {
        case INPUT_DEVICE_KEYBOARD:
        case INPUT_DEVICE_MOUSE:
            return true;
        case INPUT_DEVICE_JOYSTICK:
            return systemJoystickPlugged();
        default:
            return false;
    }
}

bool systemAcquireDevice(InputDevice device) {
    if (!focused || !windowOpen) return false;
    if (device == INPUT_DEVICE_JOYSTICK && !systemJoystickPlugged()) return false;
    if (device == INPUT_DEVICE_MOUSE && !acquired[device])
        mouseDx = mouseDy = 0;  // from where the player left it
    acquired[device] = true;
    return true;
}

bool systemReadKeyboard(uint8_t state[KEYBOARD_SNAPSHOT_SIZE]) {
    if (!focused || !acquired[INPUT_DEVICE_KEYBOARD]) return false;
    for (int i = 0; i < KEYBOARD_SNAPSHOT_SIZE; ++i) state[i] = keyDown[i] ? 0x80 : 0;
    return true;
}

bool systemReadMouse(MouseSnapshot* state) {
    if (!focused || !acquired[INPUT_DEVICE_MOUSE]) return false;
    std::memset(state, 0, sizeof *state);
    if (!pointerSteps.empty()) {
        const PointerStep step = pointerSteps.front();
        pointerSteps.pop_front();
        state->dx = step.dx;
        state->dy = step.dy;
        state->buttons[0] = step.down ? 0x80 : 0;
        mouseDx = mouseDy = 0;
        return true;
    }
    state->dx = mouseDx;
    state->dy = mouseDy;
    mouseDx = mouseDy = 0;
    for (int i = 0; i < MOUSE_BUTTON_COUNT; ++i) {
        state->buttons[i] = mouseButton[i] || mouseTapped[i] ? 0x80 : 0;
        mouseTapped[i] = false;
    }
    return true;
}

bool systemReadJoystick(JoystickSnapshot* state) {
    if (!focused || !acquired[INPUT_DEVICE_JOYSTICK]) return false;
    EmscriptenGamepadEvent pad;
    if (firstGamepad(false, &pad) < 0) {
        acquired[INPUT_DEVICE_JOYSTICK] = false;
        return false;
    }
    std::memset(state, 0, sizeof *state);
    for (int i = 0; i < JOYSTICK_BUTTON_COUNT && i < pad.numButtons; ++i)
        state->buttons[i] = pad.digitalButton[i] ? 0x80 : 0;
    return true;
}

bool systemReadGamepad(GamepadSnapshot* state) {
    if (!focused) return false;
    EmscriptenGamepadEvent pad;
    if (firstGamepad(true, &pad) < 0) return false;
    bool pressed[64];
    for (int i = 0; i < 64; ++i) pressed[i] = pad.digitalButton[i] != 0;
    gamepadFromStandard(pad.axis, pad.numAxes, pressed, pad.analogButton, pad.numButtons, state);
    return true;
}

void systemPointerStart(int32_t* x, int32_t* y) {
    // A page learns where the pointer is only once it moves over it: the game's pointer starts centred.
    *x = pointerStartX;
    *y = pointerStartY;
}

// Called by the page when the player closes a message box: the game's frames go on.
extern "C" EMSCRIPTEN_KEEPALIVE void zarvolaDialogClosed() {
    emscripten_resume_main_loop();
}

// Called by the page before it reads a file the game is still writing (the journal).
extern "C" EMSCRIPTEN_KEEPALIVE void zarvolaFlushFiles() {
    std::fflush(nullptr);
}

namespace {
// Mouse counts whose sum, after the game's acceleration (a read's count above 6 doubled, above 2 taken
// 1.5 times, 2 or less kept), is exactly `distance` pixels: one or two reads for most distances.
std::vector<int32_t> exactCounts(int32_t distance) {
    std::vector<int32_t> counts;
    while (distance > 0) {
        const int32_t count = distance >= 14 ? distance / 2 : std::min<int32_t>(distance, 2);
        counts.push_back(count);
        distance -= distance >= 14 ? 2 * count : count;
    }
    return counts;
}
}  // namespace

// Called by the page for a finger on one of its touch controls (0 steer left ... 7 pause, as
// KEY_TOUCH_FIRST orders them): held like a key, and journaled with the keys.
extern "C" EMSCRIPTEN_KEEPALIVE void zarvolaTouchControl(int control, int down) {
    if (control < 0 || control >= TOUCH_SCAN_COUNT) return;
    const int scan = TOUCH_SCAN_FIRST + control;
    keyDown[scan] = down != 0;
    if (down)
        keyWentDown(scan, false, false);
    else
        keyWentUp(scan);
}

// Called by the page for a tap on the picture at the game's pixel (x, y): the game's pointer goes
// there (to the corner first, whatever the sensitivity's bounds, then exactly across) and clicks.
extern "C" EMSCRIPTEN_KEEPALIVE void zarvolaTap(int x, int y) {
    pointerSteps.clear();
    pointerSteps.push_back({-1000000, -1000000, false});
    const std::vector<int32_t> across = exactCounts(x), down = exactCounts(y);
    for (size_t i = 0; i < std::max(across.size(), down.size()); ++i)
        pointerSteps.push_back({i < across.size() ? across[i] : 0, i < down.size() ? down[i] : 0, false});
    pointerSteps.push_back({0, 0, true});
    pointerSteps.push_back({0, 0, false});
}

// Called by the page with text typed into its hidden field (the device's own keyboard, for the name
// entry), as UTF-8: the game gets the characters as typed keys' characters, in code page 1254; 8 is
// a Backspace.
extern "C" EMSCRIPTEN_KEEPALIVE void zarvolaTyped(const char* utf8) {
    if (!utf8) return;
    if (utf8[0] == 8 && utf8[1] == 0) {
        queueEvent(WINDOW_EVENT_KEY_DOWN, 8);
        return;
    }
    for (char c : utf8ToCp1254(utf8))
        if (uint8_t(c) >= 0x20) queueEvent(WINDOW_EVENT_CHAR, uint8_t(c));
}
