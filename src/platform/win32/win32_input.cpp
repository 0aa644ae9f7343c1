// DirectInput 8 for the keyboard (its scan codes are the game's numbering), the relative mouse and a
// plain joystick; XInput for gamepads, read as the game's mapped gamepad.
#define DIRECTINPUT_VERSION 0x0800
#include "platform/win32/win32_input.h"

#include <dinput.h>
#include <xinput.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/xinput_gamepad.h"

namespace {
IDirectInput8W* directInput = nullptr;
IDirectInputDevice8W* keyboard = nullptr;
IDirectInputDevice8W* mouse = nullptr;
IDirectInputDevice8W* joystick = nullptr;
HWND owner = nullptr;
bool acquired[INPUT_DEVICE_COUNT] = {};
int gamepad = -1;      // the XInput pad in use, -1 for none
DWORD nextSearch = 0;  // looking for absent devices is slow, so it happens at most once a second
constexpr DWORD SEARCH_INTERVAL_MS = 1000;

DWORD nextPadSearch = 0;

// Vendor and product (as DirectInput packs them in guidProduct) of every attached XInput pad, from the
// raw input device names, which carry "IG_" for those: such a pad is read through XInput as a gamepad,
// so DirectInput must not take it as a plain joystick too.
std::vector<DWORD> xinputProducts() {
    std::vector<DWORD> products;
    UINT count = 0;
    if (GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST)) != 0 || count == 0)
        return products;
    std::vector<RAWINPUTDEVICELIST> devices(count);
    const UINT got = GetRawInputDeviceList(devices.data(), &count, sizeof(RAWINPUTDEVICELIST));
    if (got == UINT(-1)) return products;
    for (UINT i = 0; i < got; ++i) {
        if (devices[i].dwType != RIM_TYPEHID) continue;
        RID_DEVICE_INFO info = {};
        info.cbSize = sizeof info;
        UINT size = sizeof info;
        if (GetRawInputDeviceInfoW(devices[i].hDevice, RIDI_DEVICEINFO, &info, &size) == UINT(-1)) continue;
        wchar_t name[512] = {};
        size = sizeof name / sizeof name[0];
        if (GetRawInputDeviceInfoW(devices[i].hDevice, RIDI_DEVICENAME, name, &size) == UINT(-1)) continue;
        if (!std::wstring(name).empty() && std::wstring(name).find(L"IG_") != std::wstring::npos)
            products.push_back(MAKELONG(info.hid.dwVendorId, info.hid.dwProductId));
    }
    return products;
}

IDirectInputDevice8W* openDevice(REFGUID guid, LPCDIDATAFORMAT format) {
    IDirectInputDevice8W* device = nullptr;
    if (FAILED(directInput->CreateDevice(guid, &device, nullptr))) return nullptr;
    if (FAILED(device->SetDataFormat(format)) ||
        FAILED(device->SetCooperativeLevel(owner, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
        device->Release();
        return nullptr;
    }
    return device;
}

BOOL CALLBACK takeJoystick(LPCDIDEVICEINSTANCEW instance, LPVOID xinput) {
    for (DWORD product : *static_cast<std::vector<DWORD>*>(xinput))
        if (instance->guidProduct.Data1 == product) return DIENUM_CONTINUE;
    joystick = openDevice(instance->guidInstance, &c_dfDIJoystick);
    return joystick ? DIENUM_STOP : DIENUM_CONTINUE;
}

// Hot-plug: the first plain DirectInput joystick, whenever there is none.
void searchJoystick() {
    if (joystick || !directInput || LONG(GetTickCount() - nextSearch) < 0) return;
    nextSearch = GetTickCount() + SEARCH_INTERVAL_MS;
    std::vector<DWORD> xinput = xinputProducts();
    directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, takeJoystick, &xinput, DIEDFL_ATTACHEDONLY);
}

void release(IDirectInputDevice8W*& device) {
    if (!device) return;
    device->Unacquire();
    device->Release();
    device = nullptr;
}
}  // namespace

bool win32InputOpen(HWND window) {
    owner = window;
    if (FAILED(DirectInput8Create(GetModuleHandleW(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8W,
                                  reinterpret_cast<void**>(&directInput), nullptr))) {
        directInput = nullptr;
        return false;
    }
    keyboard = openDevice(GUID_SysKeyboard, &c_dfDIKeyboard);
    mouse = openDevice(GUID_SysMouse, &c_dfDIMouse);
    return true;
}

void win32InputClose() {
    release(keyboard);
    release(mouse);
    release(joystick);
    if (directInput) directInput->Release();
    directInput = nullptr;
}

bool win32InputPresent(InputDevice device) {
    switch (device) {
        case INPUT_DEVICE_KEYBOARD:
            return keyboard != nullptr;
        case INPUT_DEVICE_MOUSE:
            return mouse != nullptr;
        case INPUT_DEVICE_JOYSTICK:
            searchJoystick();
            return joystick != nullptr;
        case INPUT_DEVICE_COUNT:
            break;
    }
    return false;
}

bool win32InputAcquire(InputDevice device) {
    switch (device) {
        case INPUT_DEVICE_KEYBOARD:
            acquired[device] = keyboard && SUCCEEDED(keyboard->Acquire());
            break;
        case INPUT_DEVICE_MOUSE:
            acquired[device] = mouse && SUCCEEDED(mouse->Acquire());
            break;
        case INPUT_DEVICE_JOYSTICK:
            searchJoystick();
            acquired[device] = joystick && SUCCEEDED(joystick->Acquire());
            break;
        case INPUT_DEVICE_COUNT:
            return false;
    }
    return acquired[device];
}

void win32InputLost() {
    for (bool& a : acquired) a = false;
}

bool win32ReadKeyboard(uint8_t state[KEYBOARD_SNAPSHOT_SIZE]) {
    if (!keyboard || !acquired[INPUT_DEVICE_KEYBOARD]) return false;
    if (FAILED(keyboard->GetDeviceState(KEYBOARD_SNAPSHOT_SIZE, state))) {
        acquired[INPUT_DEVICE_KEYBOARD] = false;
        return false;
    }
    return true;
}

bool win32ReadMouse(MouseSnapshot* state) {
    if (!mouse || !acquired[INPUT_DEVICE_MOUSE]) return false;
    DIMOUSESTATE m;
    if (FAILED(mouse->GetDeviceState(sizeof m, &m))) {
        acquired[INPUT_DEVICE_MOUSE] = false;
        return false;
    }
    state->dx = m.lX;
    state->dy = m.lY;
    state->dz = m.lZ;
    for (int i = 0; i < MOUSE_BUTTON_COUNT; ++i) state->buttons[i] = m.rgbButtons[i] & 0x80;
    return true;
}

bool win32ReadJoystick(JoystickSnapshot* state) {
    if (!acquired[INPUT_DEVICE_JOYSTICK] || !joystick) return false;
    std::memset(state, 0, sizeof *state);
    DIJOYSTATE j;
    if (FAILED(joystick->Poll()) && FAILED(joystick->Acquire())) {
        release(joystick);  // unplugged: the next acquire looks again
        acquired[INPUT_DEVICE_JOYSTICK] = false;
        return false;
    }
    if (FAILED(joystick->GetDeviceState(sizeof j, &j))) {
        acquired[INPUT_DEVICE_JOYSTICK] = false;
        return false;
    }
    for (int i = 0; i < JOYSTICK_BUTTON_COUNT; ++i) state->buttons[i] = j.rgbButtons[i] & 0x80;
    return true;
}

bool win32ReadGamepad(GamepadSnapshot* state) {
    XINPUT_STATE pad;
    if (gamepad >= 0 && XInputGetState(DWORD(gamepad), &pad) != ERROR_SUCCESS) gamepad = -1;
    // Asking an empty slot is slow, so the slots are searched at most once a second while none is in use.
    if (gamepad < 0 && LONG(GetTickCount() - nextPadSearch) >= 0) {
        nextPadSearch = GetTickCount() + SEARCH_INTERVAL_MS;
        for (DWORD i = 0; i < XUSER_MAX_COUNT && gamepad < 0; ++i)
            if (XInputGetState(i, &pad) == ERROR_SUCCESS) gamepad = int(i);
    }
    if (gamepad < 0) return false;
    gamepadFromXInput(pad.Gamepad, state);
    return true;
}
