// The real backend on Windows: the window procedure, its messages, the clock and the devices, read raw for
// the event layer.
#include <windows.h>

#include "platform/common/system_input.h"
#include "platform/platform.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/win32_input.h"

namespace {
bool timerPeriodSet = false;
bool focused = true;
bool inputOpened = false;
bool wantCovering = true;  // how the window opens
bool vsyncWanted = true;   // whether swaps wait for the screen
// Where the system pointer was when the window opened, in window pixels.
int32_t startPointerX = 0, startPointerY = 0;

// Typed UTF-16 as the game's code page 1254 byte; characters 1254 lacks are dropped, and so are control
// characters: the event layer types those of Backspace, Tab, Enter and Escape from the keys, as on every
// system.
void typed(wchar_t c) {
    if (c < 0x20 || c == 0x7F) return;
    if (c >= 0xD800 && c <= 0xDFFF) return;  // half of a character outside the 1254 set
    char byte = 0;
    BOOL lossy = FALSE;
    if (WideCharToMultiByte(1254, WC_NO_BEST_FIT_CHARS, &c, 1, &byte, 1, nullptr, &lossy) == 1 && !lossy)
        queueEvent(WINDOW_EVENT_CHAR, uint8_t(byte));
}

void loseFocus() {
    if (focused) queueEvent(WINDOW_EVENT_FOCUS_LOST);
    focused = false;
    keysLost();
    win32InputLost();
}

void gainFocus() {
    if (!focused) queueEvent(WINDOW_EVENT_FOCUS_GAINED);
    focused = true;
}

bool firstPress(LPARAM lParam) {
    return !(lParam & (1 << 30));  // the key was up before this message: not the keyboard's repeat
}

// A key message's key as DirectInput numbers it: the scan code, with the extended keys above 0x80.
int scanOf(WPARAM wParam, LPARAM lParam) {
    // Num Lock and Pause swap their extended flag between the messages and DirectInput.
    if (wParam == VK_NUMLOCK) return 0x45;
    if (wParam == VK_PAUSE) return 0xC5;
    int scan = int((lParam >> 16) & 0xFF);
    // A message made up by another program may carry no scan code: the key's own then.
    if (scan == 0) scan = int(MapVirtualKeyW(UINT(wParam), MAPVK_VK_TO_VSC));
    return (lParam & (1 << 24)) ? scan | 0x80 : scan;
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            queueEvent(WINDOW_EVENT_CLOSE);
            return 0;
        case WM_DESTROY:
            if (!win32Display.tearingDown) queueEvent(WINDOW_EVENT_CLOSE);
            return 0;
        case WM_SIZE: {
            // The game's surface keeps its size; only the presentation changes.
            queueEvent(WINDOW_EVENT_SIZE, 0, win32Display.surfaceWidth, win32Display.surfaceHeight);
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE)
                loseFocus();
            else
                gainFocus();
            return 0;
        case WM_KILLFOCUS:
            loseFocus();
            return 0;
        case WM_SETFOCUS:
            gainFocus();
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Bit 29: Alt is held. The event layer makes the window keys' event and Backspace's.
            keyWentDown(scanOf(wParam, lParam), (lParam & (1 << 29)) != 0, !firstPress(lParam));
            // Alt+F4 closes the window; no other Alt key may open the system menu.
            if (message == WM_SYSKEYDOWN && wParam == VK_F4) break;
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            keyWentUp(scanOf(wParam, lParam));
            if (message == WM_SYSKEYUP) return 0;
            break;
        case WM_CHAR:
            typed(wchar_t(wParam));
            return 0;
        case WM_SYSCHAR:
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
            break;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(nullptr);
                return TRUE;
            }
            break;
        case WM_ERASEBKGND:
            return 1;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

bool platformEnterFullScreen(int32_t, int32_t) {
    // The desktop keeps its mode; a window covering it is always possible.
    return true;
}

void platformSetFullScreen(bool fullScreen) {
    wantCovering = fullScreen;
    win32SetCovering(fullScreen);
}

bool platformIsFullScreen() {
    return win32Display.window ? win32Display.covering : wantCovering;
}

bool platformCreateWindow(const char* title, int32_t width, int32_t height) {
    POINT cursor = {};
    GetCursorPos(&cursor);
    if (!win32CreateWindow(title, width, height, windowProcedure, true, wantCovering)) return false;
    // The desktop position seen through the scaling and the bars, in the game's picture.
    RECT client = {};
    GetClientRect(win32Display.window, &client);
    ScreenToClient(win32Display.window, &cursor);
    const PictureRect r = pictureRectIn(width, height, client.right > 0 ? client.right : width,
                                        client.bottom > 0 ? client.bottom : height);
    startPointerX = r.width > 0 ? int32_t(int64_t(cursor.x - r.x) * width / r.width) : cursor.x;
    startPointerY = r.height > 0 ? int32_t(int64_t(cursor.y - r.y) * height / r.height) : cursor.y;
    timerPeriodSet = timeBeginPeriod(1) == TIMERR_NOERROR;
    return true;
}

bool platformHasWindow() {
    return win32Display.window != nullptr;
}

void platformSetVsync(bool on) {
    vsyncWanted = on;
}

bool platformCreateGlContext(int32_t depthBits, int32_t colourBits) {
    return win32CreateContext(depthBits, colourBits, vsyncWanted);
}

void platformSwapBuffers() {
    win32Present();
}

void platformDestroyWindow() {
    closeEventLayer();
    win32InputClose();
    inputOpened = false;
    win32Destroy();
    if (timerPeriodSet) timeEndPeriod(1);
    timerPeriodSet = false;
}

MessageAnswer platformMessageBox(bool owned, const char* caption, const char* text, MessageIcon icon,
                                 MessageButtons buttons) {
    return win32MessageBox(owned, caption, text, icon, buttons);
}

uint32_t systemMilliseconds() {
    return timeGetTime();
}

void systemPumpEvents() {
    MSG message;
    while (!eventQueued() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            queueEvent(WINDOW_EVENT_CLOSE);
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool systemFocused() {
    return focused;
}

bool systemJoystickPlugged() {
    return win32InputPresent(INPUT_DEVICE_JOYSTICK);
}

bool systemDevicePresent(InputDevice device) {
    if (!inputOpened && win32Display.window) inputOpened = win32InputOpen(win32Display.window);
    return win32InputPresent(device);
}

bool systemAcquireDevice(InputDevice device) {
    if (!focused || !win32Display.window) return false;
    if (!inputOpened) inputOpened = win32InputOpen(win32Display.window);
    return win32InputAcquire(device);
}

bool systemReadKeyboard(uint8_t state[KEYBOARD_SNAPSHOT_SIZE]) {
    return focused && win32ReadKeyboard(state);
}

bool systemReadMouse(MouseSnapshot* state) {
    return focused && win32ReadMouse(state);
}

bool systemReadJoystick(JoystickSnapshot* state) {
    return focused && win32ReadJoystick(state);
}

bool systemReadGamepad(GamepadSnapshot* state) {
    return focused && win32ReadGamepad(state);
}

void systemPointerStart(int32_t* x, int32_t* y) {
    *x = startPointerX;
    *y = startPointerY;
}
