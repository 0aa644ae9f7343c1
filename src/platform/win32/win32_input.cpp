// DirectInput 8 for the keyboard (its scan codes are the game's numbering), the relative mouse and a
// joystick; XInput for gamepads, read into the same ten joystick buttons DirectInput gives an Xbox pad.
#define DIRECTINPUT_VERSION 0x0800
#include "platform/win32/win32_input.h"

#include <dinput.h>
#include <xinput.h>

#include <cstring>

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

// XInput's buttons in the order DirectInput numbers an Xbox pad's: A, B, X, Y, LB, RB, Back, Start,
// left-stick click, right-stick click.
constexpr WORD PAD_BUTTONS[JOYSTICK_BUTTON_COUNT] = {
    XINPUT_GAMEPAD_A,
    XINPUT_GAMEPAD_B,
    XINPUT_GAMEPAD_X,
    XINPUT_GAMEPAD_Y,
    XINPUT_GAMEPAD_LEFT_SHOULDER,
    XINPUT_GAMEPAD_RIGHT_SHOULDER,
    XINPUT_GAMEPAD_BACK,
    XINPUT_GAMEPAD_START,
    XINPUT_GAMEPAD_LEFT_THUMB,
    XINPUT_GAMEPAD_RIGHT_THUMB,
};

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

BOOL CALLBACK takeJoystick(LPCDIDEVICEINSTANCEW instance, LPVOID) {
    joystick = openDevice(instance->guidInstance, &c_dfDIJoystick);
    return joystick ? DIENUM_STOP : DIENUM_CONTINUE;
}

// Hot-plug: a DirectInput joystick, else an XInput gamepad, whenever there is neither.
void searchDevices() {
    if (joystick || gamepad >= 0 || LONG(GetTickCount() - nextSearch) < 0) return;
    nextSearch = GetTickCount() + SEARCH_INTERVAL_MS;
    if (directInput)
        directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, takeJoystick, nullptr, DIEDFL_ATTACHEDONLY);
    if (joystick) return;
    for (DWORD i = 0; i < XUSER_MAX_COUNT; ++i) {
        XINPUT_STATE state;
        if (XInputGetState(i, &state) == ERROR_SUCCESS) {
            gamepad = int(i);
            return;
        }
    }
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
            searchDevices();
            return joystick != nullptr || gamepad >= 0;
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
            searchDevices();
            if (joystick)
                acquired[device] = SUCCEEDED(joystick->Acquire());
            else
                acquired[device] = gamepad >= 0 && GetForegroundWindow() == owner;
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
    if (!acquired[INPUT_DEVICE_JOYSTICK]) return false;
    std::memset(state, 0, sizeof *state);
    if (joystick) {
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
    XINPUT_STATE pad;
    if (gamepad < 0 || XInputGetState(DWORD(gamepad), &pad) != ERROR_SUCCESS) {
        gamepad = -1;
        acquired[INPUT_DEVICE_JOYSTICK] = false;
        return false;
    }
    for (int i = 0; i < JOYSTICK_BUTTON_COUNT; ++i)
        state->buttons[i] = (pad.Gamepad.wButtons & PAD_BUTTONS[i]) ? 0x80 : 0;
    return true;
}
