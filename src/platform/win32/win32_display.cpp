// Window, pixel format, WGL context, presentation and teardown, with the game's own failure texts.
#include "platform/win32/win32_display.h"

#include <cstdio>
#include <cstring>

Win32Display win32Display;

namespace {
const wchar_t CLASS_NAME[] = L"GLWOY pencere";
constexpr DWORD COVERING_STYLE = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD WINDOWED_STYLE = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// Through the backend's own boxes: shown by the game, collected by a scripted run.
void warn(bool owned, const char* text) {
    platformMessageBox(owned, win32Display.title, text, MESSAGE_ICON_WARNING, MESSAGE_BUTTONS_OK);
}

// The monitor the window is on (the primary one before it exists).
RECT monitorRect() {
    HMONITOR monitor = win32Display.window ? MonitorFromWindow(win32Display.window, MONITOR_DEFAULTTOPRIMARY)
                                           : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) return info.rcMonitor;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// WGL makes desktop contexts only: an ES 2 context is refused.
bool esWanted = false;

void* lookup(const char* name) {
    PROC proc = wglGetProcAddress(name);
    return reinterpret_cast<void*>(proc);
}

void clientSize(int32_t* w, int32_t* h) {
    RECT r = {};
    GetClientRect(win32Display.window, &r);
    *w = r.right - r.left;
    *h = r.bottom - r.top;
}

// The style and place of each mode: the popup over the whole monitor, or the surface's own size framed
// and centred on it.
void placeWindow(bool covering, DWORD* style, RECT* place) {
    const RECT m = monitorRect();
    if (covering) {
        *style = COVERING_STYLE;
        *place = m;
        return;
    }
    *style = WINDOWED_STYLE;
    RECT r = {0, 0, win32Display.surfaceWidth, win32Display.surfaceHeight};
    AdjustWindowRectEx(&r, WINDOWED_STYLE, FALSE, 0);
    const LONG w = r.right - r.left, h = r.bottom - r.top;
    const LONG x = m.left + ((m.right - m.left) - w) / 2, y = m.top + ((m.bottom - m.top) - h) / 2;
    *place = RECT{x < m.left ? m.left : x, y < m.top ? m.top : y, 0, 0};
    place->right = place->left + w;
    place->bottom = place->top + h;
}
}  // namespace

std::wstring wideFromCp1254(const char* text) {
    if (!text || !*text) return std::wstring();
    int n = MultiByteToWideChar(1254, 0, text, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(1254, 0, text, -1, &wide[0], n);
    wide.resize(size_t(n - 1));
    return wide;
}

bool win32CreateWindow(const char* title, int32_t width, int32_t height, WNDPROC procedure, bool shown,
                       bool covering) {
    Win32Display& d = win32Display;
    d.instance = GetModuleHandleW(nullptr);
    std::strncpy(d.title, title, WIN32_TEXT_CAPACITY - 1);
    d.surfaceWidth = width;
    d.surfaceHeight = height;
    // Pixels are pixels: the picture is scaled by the game, not by the system's DPI setting.
    SetProcessDPIAware();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    wc.lpfnWndProc = procedure;
    wc.hInstance = d.instance;
    wc.hIcon = LoadIconW(d.instance, MAKEINTRESOURCEW(1));
    if (!wc.hIcon) wc.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = CLASS_NAME;
    if (!RegisterClassExW(&wc)) {
        warn(false, "Pencere Kayit edilemedi.");
        return false;
    }
    d.classRegistered = true;
    ShowCursor(FALSE);
    // A popup over the whole desktop in its own mode (the picture is scaled, the display never switched),
    // or a framed window of the surface's size. A hidden one is just the surface.
    DWORD style = COVERING_STYLE;
    RECT r = RECT{0, 0, width, height};
    if (shown) placeWindow(covering, &style, &r);
    d.covering = covering;
    std::wstring wideTitle = wideFromCp1254(title);
    d.window =
        CreateWindowExW(shown && covering ? WS_EX_TOPMOST : 0, CLASS_NAME, wideTitle.c_str(), style, r.left,
                        r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, d.instance, nullptr);
    if (!d.window) return false;
    if (shown) {
        ShowWindow(d.window, SW_SHOW);
        UpdateWindow(d.window);
        SetForegroundWindow(d.window);
        SetFocus(d.window);
    }
    return true;
}

bool win32CreateContext(int32_t depthBits, int32_t colourBits, bool vsync) {
    Win32Display& d = win32Display;
    if (esWanted) return false;
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = BYTE(colourBits);
    pfd.cDepthBits = BYTE(depthBits);
    pfd.iLayerType = PFD_MAIN_PLANE;
    d.deviceContext = GetDC(d.window);
    if (!d.deviceContext) {
        warn(true, "OpenGL hatasi Opengl Context aygiti olusuturulamadi.");
        return false;
    }
    int format = ChoosePixelFormat(d.deviceContext, &pfd);
    if (!format) {
        warn(true, "Suitable PikselFormat bulunamadi!");
        return false;
    }
    if (!SetPixelFormat(d.deviceContext, format, &pfd)) {
        warn(true, "PikselFormat ayarlanamadi!");
        return false;
    }
    // A context that cannot be made is reported by the window object itself.
    d.renderContext = wglCreateContext(d.deviceContext);
    if (!d.renderContext) return false;
    if (!wglMakeCurrent(d.deviceContext, d.renderContext)) {
        warn(true, "OpenGL rendering context aktif hale getirilemedi.");
        return false;
    }
    PIXELFORMATDESCRIPTOR got = {};
    DescribePixelFormat(d.deviceContext, format, sizeof got, &got);
    d.depthBits = got.cDepthBits;
    // Vertical sync as asked, where the driver offers the extension.
    using SwapInterval = BOOL(WINAPI*)(int);
    if (auto swapInterval = reinterpret_cast<SwapInterval>(lookup("wglSwapIntervalEXT")))
        swapInterval(vsync ? 1 : 0);
    return true;
}

void win32Present() {
    if (win32Display.deviceContext) SwapBuffers(win32Display.deviceContext);
}

void platformDrawableSize(int32_t* width, int32_t* height) {
    *width = *height = 0;
    if (win32Display.window) clientSize(width, height);
}

int32_t platformDepthBits() {
    return win32Display.renderContext ? win32Display.depthBits : 0;
}

void win32SetCovering(bool covering) {
    Win32Display& d = win32Display;
    if (!d.window || covering == d.covering) return;
    d.covering = covering;
    DWORD style;
    RECT r;
    placeWindow(covering, &style, &r);
    SetWindowLongPtrW(d.window, GWL_STYLE, LONG_PTR(style | WS_VISIBLE));
    SetWindowPos(d.window, covering ? HWND_TOPMOST : HWND_NOTOPMOST, r.left, r.top, r.right - r.left,
                 r.bottom - r.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

void win32Destroy() {
    Win32Display& d = win32Display;
    d.tearingDown = true;
    ShowCursor(TRUE);
    if (d.renderContext) {
        if (!wglMakeCurrent(nullptr, nullptr)) warn(true, "DC ve RC kaldirilamadi!");
        if (!wglDeleteContext(d.renderContext)) warn(true, "RC context kaldirilamadi!");
        d.renderContext = nullptr;
    }
    if (d.deviceContext) {
        if (!ReleaseDC(d.window, d.deviceContext)) warn(true, "DC kaldirilamadi!");
        d.deviceContext = nullptr;
    }
    if (d.window) {
        if (!DestroyWindow(d.window)) warn(true, "Pencere Kaldirilamadi!");
        d.window = nullptr;
    }
    if (d.classRegistered) {
        if (!UnregisterClassW(CLASS_NAME, d.instance)) warn(false, "Pencere Kayittan kaldirilamadi!");
        d.classRegistered = false;
    }
    d.tearingDown = false;
}

MessageAnswer win32MessageBox(bool owned, const char* caption, const char* text, MessageIcon icon,
                              MessageButtons buttons) {
    UINT style = buttons == MESSAGE_BUTTONS_YES_NO ? MB_YESNO : MB_OK;
    style |= icon == MESSAGE_ICON_ERROR     ? MB_ICONERROR
             : icon == MESSAGE_ICON_WARNING ? MB_ICONWARNING
                                            : MB_ICONQUESTION;
    // In front of everything: the covering game window is topmost, and a box behind it would leave the
    // player a black screen waiting for an answer they cannot see.
    style |= MB_TOPMOST | MB_SETFOREGROUND;
    std::wstring wideCaption = wideFromCp1254(caption), wideText = wideFromCp1254(text);
    HWND owner = owned ? win32Display.window : nullptr;
    // The game hides the system pointer; a box needs it while it is up.
    ShowCursor(TRUE);
    int answer = MessageBoxW(owner, wideText.c_str(), wideCaption.c_str(), style);
    ShowCursor(FALSE);
    if (answer == 0) {
        std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
        return buttons == MESSAGE_BUTTONS_YES_NO ? MESSAGE_ANSWER_YES : MESSAGE_ANSWER_OK;
    }
    if (buttons == MESSAGE_BUTTONS_OK) return MESSAGE_ANSWER_OK;
    return answer == IDYES ? MESSAGE_ANSWER_YES : MESSAGE_ANSWER_NO;
}

void platformChooseGlFlavour(GlFlavour flavour) {
    esWanted = flavour == GL_FLAVOUR_ES2;
}

void* platformGlProcAddress(const char* name) {
    // wglGetProcAddress knows only what lies beyond GL 1.1; the rest is opengl32's own.
    if (void* proc = lookup(name)) return proc;
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("opengl32.dll"), name));
}
