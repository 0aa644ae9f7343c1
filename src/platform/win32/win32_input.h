// The devices on Windows: DirectInput 8 keyboard, mouse and joystick, and XInput gamepads.
#pragma once

#include <windows.h>

#include "platform/platform.h"

// Creates DirectInput and the keyboard and mouse for the window; false without DirectInput.
bool win32InputOpen(HWND window);
void win32InputClose();
bool win32InputPresent(InputDevice device);
bool win32InputAcquire(InputDevice device);
// Whole-device snapshots; false when the device is lost.
bool win32ReadKeyboard(uint8_t state[KEYBOARD_SNAPSHOT_SIZE]);
bool win32ReadMouse(MouseSnapshot* state);
bool win32ReadJoystick(JoystickSnapshot* state);
// The first XInput pad attached (hot-plug); false while there is none. Needs no acquiring.
bool win32ReadGamepad(GamepadSnapshot* state);
// The window lost the foreground: every device must be taken again.
void win32InputLost();
