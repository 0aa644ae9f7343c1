// Between the event layer and the backends. The layer (event_layer.cpp) owns the event queue, the clock
// frozen through each frame and the journal, and implements the platform header's events, clock and
// devices once for every system; a backend supplies only the raw reads below.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// For the backends: queues one event for the game, behind those already waiting.
void queueEvent(WindowEventType type, uint8_t key = 0, int32_t width = 0, int32_t height = 0);
bool eventQueued();
// The run is over: the journal is closed and the clock runs free. Called as the window goes.
void closeEventLayer();
// Empties the queue and lets the clock run free until the next frame (a journal played from the start);
// the journal's key bindings, when it kept any, are the ones the run plays with.
void resetEventLayer(const std::string& journalBindings);

// For the backends: what the system says of a key, by the game's scan code (0 for a key the game does not
// number). The layer applies the keyboard's rules (common/key_rules.h) to it, the same on every system:
// the window keys, Backspace, control characters and quick taps.
void keyWentDown(int scan, bool altHeld, bool repeat);
void keyWentUp(int scan);
// The system took the keys away (the window lost the player): no tap or chord is kept.
void keysLost();
// Whether the key went down since the last keyboard snapshot.
bool keyTapped(int scan);

// What each backend supplies.
// Turns waiting system messages into queued events until one is queued or none waits.
void systemPumpEvents();
// Milliseconds, wrapping at 2^32.
uint32_t systemMilliseconds();
// Whether the window has the player's input and whether a joystick is open, as a journal records them.
bool systemFocused();
bool systemJoystickPlugged();
bool systemDevicePresent(InputDevice device);
bool systemAcquireDevice(InputDevice device);
// Device snapshots as the platform header's reads give them.
bool systemReadKeyboard(uint8_t state[KEYBOARD_SNAPSHOT_SIZE]);
bool systemReadMouse(MouseSnapshot* state);
bool systemReadJoystick(JoystickSnapshot* state);
bool systemReadGamepad(GamepadSnapshot* state);
void systemPointerStart(int32_t* x, int32_t* y);
