// Input sampling: whole-device snapshots each frame, the scan-code table, the key-state machine and the
// pointer.
#include "input/input_devices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

InputDevices inputDevices;

namespace {
struct ScanRow {
    int32_t scan;
    KeyCode code;
};

// DirectInput-style scan codes to the game's KeyCodes. Scan codes not listed have no KeyCode.
constexpr ScanRow SCAN_ROWS[] = {
    {14, 8},    {15, 9},    {28, 13},   {1, 27},    {57, 32},   {40, 39},   {51, 44},   {12, 45},
    {52, 46},   {53, 47},   {11, 48},   {2, 49},    {3, 50},    {4, 51},    {5, 52},    {6, 53},
    {7, 54},    {8, 55},    {9, 56},    {10, 57},   {39, 59},   {13, 61},   {26, 91},   {43, 92},
    {27, 93},   {41, 96},   {30, 97},   {48, 98},   {46, 99},   {32, 100},  {18, 101},  {33, 102},
    {34, 103},  {35, 104},  {23, 105},  {36, 106},  {37, 107},  {38, 108},  {50, 109},  {49, 110},
    {24, 111},  {25, 112},  {16, 113},  {19, 114},  {31, 115},  {20, 116},  {22, 117},  {47, 118},
    {17, 119},  {45, 120},  {21, 121},  {44, 122},  {42, 128},  {54, 129},  {29, 130},  {157, 131},
    {56, 132},  {184, 133}, {203, 134}, {205, 135}, {200, 136}, {208, 137}, {59, 138},  {60, 139},
    {61, 140},  {62, 141},  {63, 142},  {64, 143},  {65, 144},  {66, 145},  {67, 146},  {68, 147},
    {87, 148},  {88, 149},  {210, 150}, {211, 151}, {199, 152}, {207, 153}, {201, 154}, {209, 155},
    {181, 156}, {55, 157},  {74, 158},  {78, 159},  {156, 160}, {83, 161},  {82, 162},  {79, 163},
    {80, 164},  {81, 165},  {75, 166},  {76, 167},  {77, 168},  {71, 169},  {72, 170},  {73, 171},
    {69, 172},  {58, 173},  {70, 174},  {183, 175},
};

// Mouse acceleration: a product truncated toward zero, as integer conversion does. In 64 bits: a device
// or a journal may hand over any count, INT32_MIN included, and its magnitude or product must not overflow.
int64_t accelerate(int32_t counts, int32_t threshold1, int32_t threshold2, double factor1, double factor2) {
    const int64_t wide = counts;
    const int64_t magnitude = wide < 0 ? -wide : wide;
    if (magnitude > threshold2) return int64_t(double(wide) * factor2);
    if (magnitude > threshold1) return int64_t(double(wide) * factor1);
    return wide;
}

// One axis of the pointer: the scaled movement added, then the bounds (the upper first), in 64 bits so
// that a pointer near a bound cannot wrap round to the far side.
int32_t movedPointer(int32_t position, int64_t accelerated, float sensitivity, int32_t low, int32_t high) {
    // Far beyond any screen, yet small enough that the sum below stays exact.
    constexpr double STEP_LIMIT = 1e12;
    const double scaled = double(float(accelerated) * sensitivity);
    const double step = std::trunc(std::max(-STEP_LIMIT, std::min(STEP_LIMIT, scaled)));
    int64_t moved = int64_t(position) + int64_t(step);
    if (moved >= high) moved = int64_t(high) - 1;
    if (moved <= low) moved = low;
    return int32_t(moved);
}
}  // namespace

InputDevices::InputDevices()
    : opened(false),
      keyboardPresent(false),
      mousePresent(false),
      joystickPresent(false),
      mouseActive(0),
      joystickActive(0),
      mouseSensitivity(1.0f),
      mouseMinX(INT32_MIN),
      mouseMinY(INT32_MIN),
      mouseMaxX(INT32_MAX),
      mouseMaxY(INT32_MAX),
      pointerX(0),
      pointerY(0),
      keyStates{},
      keyboardSnapshot{},
      scanToKeyCode{},
      accelThreshold1(2),
      accelThreshold2(6),
      accelFactor1(1.5),
      accelFactor2(2.0),
      padStates{},
      windowKeysState(KEY_STATE_UP),
      windowKeysSeen(false),
      bindings(defaultBindings()) {}

InputDevices::~InputDevices() {
    release();
}

void InputDevices::buildScanTable() {
    std::memset(scanToKeyCode, 0, sizeof scanToKeyCode);
    for (const ScanRow& row : SCAN_ROWS) scanToKeyCode[row.scan] = row.code;
    static_assert(TOUCH_SCAN_COUNT == TOUCH_CONTROL_COUNT, "one scan code for each touch control");
    for (int i = 0; i < TOUCH_CONTROL_COUNT; ++i) scanToKeyCode[TOUCH_SCAN_FIRST + i] = KEY_TOUCH_FIRST + i;
}

int32_t InputDevices::create() {
    opened = true;
    mousePresent = platformDevicePresent(INPUT_DEVICE_MOUSE);
    if (mousePresent) {
        acquireMouse();
        platformPointerPosition(&pointerX, &pointerY);
    }
    keyboardPresent = platformDevicePresent(INPUT_DEVICE_KEYBOARD);
    if (keyboardPresent) {
        acquireKeyboard();
        buildScanTable();
    }
    // The joystick may be plugged in at any time: it is looked for again in every update.
    joystickPresent = platformDevicePresent(INPUT_DEVICE_JOYSTICK);
    if (joystickPresent) acquireJoystick();
    return INPUT_OK;
}

void InputDevices::setMouseRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    mouseMinX = x1 < x2 ? x1 : x2;
    mouseMaxX = x1 < x2 ? x2 : x1;
    mouseMinY = y1 < y2 ? y1 : y2;
    mouseMaxY = y1 < y2 ? y2 : y1;
}

int32_t InputDevices::acquireKeyboard() {
    if (!keyboardPresent) return INPUT_NO_DEVICE;
    for (int attempt = 0; attempt <= ACQUIRE_RETRIES; ++attempt) {
        if (platformAcquireDevice(INPUT_DEVICE_KEYBOARD)) {
            // A keyboard taken back starts with every key up: nothing stays held across a switch away.
            std::memset(keyStates, 0, sizeof keyStates);
            std::memset(padStates, 0, sizeof padStates);
            std::memset(keyboardSnapshot, 0, sizeof keyboardSnapshot);
            return INPUT_OK;
        }
    }
    return INPUT_LOST;
}

int32_t InputDevices::acquireMouse() {
    if (!mousePresent) return INPUT_NO_DEVICE;
    mouseActive = 1;
    for (int attempt = 0; attempt <= ACQUIRE_RETRIES; ++attempt)
        if (platformAcquireDevice(INPUT_DEVICE_MOUSE)) return INPUT_OK;
    // A mouse refused because the window is not in front stays active and is tried every frame.
    return INPUT_LOST;
}

int32_t InputDevices::acquireJoystick() {
    if (!joystickPresent) return INPUT_NO_DEVICE;
    joystickActive = 1;
    for (int attempt = 0; attempt <= ACQUIRE_RETRIES; ++attempt)
        if (platformAcquireDevice(INPUT_DEVICE_JOYSTICK)) return INPUT_OK;
    joystickActive = 0;
    return INPUT_LOST;
}

void InputDevices::advanceKey(KeyCode code, bool down) {
    advanceState(keyStates[code], down);
}

void advanceState(uint8_t& s, bool down) {
    if (down) {
        if (s == KEY_STATE_UP || s == KEY_STATE_RELEASED)
            s = KEY_STATE_PRESSED;
        else if (s == KEY_STATE_PRESSED)
            s = KEY_STATE_HELD;
    } else {
        if (s == KEY_STATE_PRESSED || s == KEY_STATE_HELD)
            s = KEY_STATE_RELEASED;
        else if (s == KEY_STATE_RELEASED)
            s = KEY_STATE_UP;
    }
}

int32_t InputDevices::update(uint32_t nowMs) {
    if (!opened) return INPUT_NO_DEVICE;
    // The window's keys come as events, not a level: pressed in a frame one came, up in the others. Read
    // before a lost device can end the update.
    windowKeysState = windowKeysSeen ? KEY_STATE_PRESSED : KEY_STATE_UP;
    windowKeysSeen = false;
    // A mapped controller's inputs step as the keys do, in the frames the keyboard is read: a window
    // away from the front takes the keyboard and the pad together, and gives both back with every key up.
    GamepadReading pad = {};
    GamepadSnapshot padSnapshot;
    if (platformReadGamepad(&padSnapshot))
        readGamepad(gamepad, padSnapshot, nowMs, &pad);
    else
        dropGamepad(gamepad);
    if (keyboardPresent) {
        if (!platformReadKeyboard(keyboardSnapshot)) {
            acquireKeyboard();
            return INPUT_LOST;
        }
        for (int scan = 0; scan < KEYBOARD_SNAPSHOT_SIZE; ++scan)
            if (scanToKeyCode[scan] != 0)
                advanceKey(KeyCode(scanToKeyCode[scan]), (keyboardSnapshot[scan] & 0x80) != 0);
    }
    for (int i = 0; i < PAD_INPUT_COUNT; ++i) advanceState(padStates[i], pad.down[i]);
    if (mousePresent && mouseActive) {
        MouseSnapshot mouse;
        if (!platformReadMouse(&mouse)) {
            acquireMouse();
            return INPUT_LOST;
        }
        const int64_t dx = accelerate(mouse.dx, accelThreshold1, accelThreshold2, accelFactor1, accelFactor2);
        const int64_t dy = accelerate(mouse.dy, accelThreshold1, accelThreshold2, accelFactor1, accelFactor2);
        pointerX = movedPointer(pointerX, dx, mouseSensitivity, mouseMinX, mouseMaxX);
        pointerY = movedPointer(pointerY, dy, mouseSensitivity, mouseMinY, mouseMaxY);
        // The right stick's pixels are the pad's own speed, not scaled like mouse counts.
        pointerX = movedPointer(pointerX, pad.pointerDx, 1.0f, mouseMinX, mouseMaxX);
        pointerY = movedPointer(pointerY, pad.pointerDy, 1.0f, mouseMinY, mouseMaxY);
        for (int i = 0; i < 3; ++i) advanceKey(KeyCode(MOUSE_LEFT + i), (mouse.buttons[i] & 0x80) != 0);
    }
    // Hot-plug: a joystick plugged in later is picked up; one pulled out is lost without harm.
    if (!joystickActive && platformDevicePresent(INPUT_DEVICE_JOYSTICK)) {
        joystickPresent = true;
        acquireJoystick();
    }
    if (joystickPresent && joystickActive) {
        JoystickSnapshot joystick;
        if (!platformReadJoystick(&joystick)) {
            acquireJoystick();
            if (!joystickActive) std::memset(&keyStates[JOY_BUTTON_0], KEY_STATE_UP, JOYSTICK_BUTTON_COUNT);
            return INPUT_LOST;
        }
        for (int i = 0; i < JOYSTICK_BUTTON_COUNT; ++i)
            advanceKey(KeyCode(JOY_BUTTON_0 + i), (joystick.buttons[i] & 0x80) != 0);
    }
    return INPUT_OK;
}

uint16_t InputDevices::keyState(KeyCode code) const {
    return code < KEY_CODE_COUNT ? keyStates[code] : 0;
}

uint16_t InputDevices::inputState(InputCode code) const {
    if (code < KEY_CODE_COUNT) return keyStates[code];
    if (code >= PAD_INPUT_BASE && code < PAD_INPUT_BASE + PAD_INPUT_COUNT)
        return padStates[code - PAD_INPUT_BASE];
    if (code == WINDOW_KEYS_INPUT) return windowKeysState;
    return 0;
}

bool InputDevices::windowKeysEvent() {
    if (bindings.actions[ACT_WINDOW_TOGGLE].has(WINDOW_KEYS_INPUT)) return true;
    windowKeysSeen = true;
    return false;
}

void InputDevices::mousePosition(int32_t* x, int32_t* y) const {
    *x = pointerX;
    *y = pointerY;
}

void InputDevices::release() {
    if (!opened) return;
    std::memset(keyStates, 0, sizeof keyStates);
    std::memset(padStates, 0, sizeof padStates);
    std::memset(keyboardSnapshot, 0, sizeof keyboardSnapshot);
    mouseActive = 0;
    joystickActive = 0;
    keyboardPresent = mousePresent = joystickPresent = false;
    opened = false;
}
