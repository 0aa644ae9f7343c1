// The game's one door to the operating system: window, GL context, message boxes, events, input snapshots,
// clock.
#pragma once

#include <cstdint>
#include <string>

// Icons and buttons of a modal message box, as the game's boxes ask for them.
enum MessageIcon { MESSAGE_ICON_WARNING, MESSAGE_ICON_ERROR, MESSAGE_ICON_QUESTION };
enum MessageButtons { MESSAGE_BUTTONS_OK, MESSAGE_BUTTONS_YES_NO };
enum MessageAnswer { MESSAGE_ANSWER_OK, MESSAGE_ANSWER_YES, MESSAGE_ANSWER_NO };

// What the window reports between frames; the game's window procedure handles each in turn.
enum WindowEventType {
    WINDOW_EVENT_QUIT,      // the quit request posted by platformPostQuit: ends the loop
    WINDOW_EVENT_CLOSE,     // the player closed the window
    WINDOW_EVENT_SIZE,      // the game's surface changed size (always 1024x768 here)
    WINDOW_EVENT_KEY_DOWN,  // a key went down; `key` is a virtual-key number (8 for Backspace)
    WINDOW_EVENT_CHAR,  // a typed character, as a code page 1254 byte (8, 9, 13 and 27 as control characters)
    // Added for the player's window and focus controls (a backend must deliver these too):
    WINDOW_EVENT_TOGGLE_FULL_SCREEN,  // F11, or Enter with Alt held, went down; the Enter of that chord is
                                      // kept out of the keyboard snapshots until it is let go
    WINDOW_EVENT_FOCUS_LOST,          // the window stopped receiving the player's input
    WINDOW_EVENT_FOCUS_GAINED,        // it receives it again
};

struct WindowEvent {
    WindowEventType type;
    int32_t width;   // WINDOW_EVENT_SIZE
    int32_t height;  // WINDOW_EVENT_SIZE
    uint8_t key;     // WINDOW_EVENT_KEY_DOWN: virtual-key number; WINDOW_EVENT_CHAR: the 1254 byte
};

// The three devices the game samples once per frame.
enum InputDevice { INPUT_DEVICE_KEYBOARD, INPUT_DEVICE_MOUSE, INPUT_DEVICE_JOYSTICK, INPUT_DEVICE_COUNT };

constexpr int KEYBOARD_SNAPSHOT_SIZE = 256;  // indexed by DirectInput-style scan code, bit 7 set while down
// A touch screen's on-screen controls report into the keyboard snapshot, at scan codes beyond any key's.
constexpr int TOUCH_SCAN_FIRST = 240;
constexpr int TOUCH_SCAN_COUNT = 8;
constexpr int MOUSE_BUTTON_COUNT = 4;
constexpr int JOYSTICK_BUTTON_COUNT = 10;

struct MouseSnapshot {
    int32_t dx, dy, dz;                   // relative movement since the last read, in mouse counts
    uint8_t buttons[MOUSE_BUTTON_COUNT];  // bit 7 set while down
};

struct JoystickSnapshot {
    uint8_t buttons[JOYSTICK_BUTTON_COUNT];  // bit 7 set while down
};

// A mapped game controller, in the common layout of the pads that have a known mapping. A plain
// joystick without a mapping keeps coming through the joystick snapshot instead.
enum GamepadButton {
    GAMEPAD_A,
    GAMEPAD_B,
    GAMEPAD_X,
    GAMEPAD_Y,
    GAMEPAD_BACK,
    GAMEPAD_GUIDE,
    GAMEPAD_START,
    GAMEPAD_LEFT_STICK,  // the left stick pressed in
    GAMEPAD_RIGHT_STICK,
    GAMEPAD_LEFT_SHOULDER,
    GAMEPAD_RIGHT_SHOULDER,
    GAMEPAD_DPAD_UP,
    GAMEPAD_DPAD_DOWN,
    GAMEPAD_DPAD_LEFT,
    GAMEPAD_DPAD_RIGHT,
    GAMEPAD_BUTTON_COUNT
};
enum GamepadAxis {
    GAMEPAD_LEFT_X,  // sticks: -32768 (left, up) to 32767 (right, down)
    GAMEPAD_LEFT_Y,
    GAMEPAD_RIGHT_X,
    GAMEPAD_RIGHT_Y,
    GAMEPAD_TRIGGER_LEFT,  // triggers: 0 (let go) to 32767 (fully in)
    GAMEPAD_TRIGGER_RIGHT,
    GAMEPAD_AXIS_COUNT
};

struct GamepadSnapshot {
    uint8_t buttons[GAMEPAD_BUTTON_COUNT];  // bit 7 set while down
    int16_t axes[GAMEPAD_AXIS_COUNT];
};

// Window and context. The game always draws on a surface of the size it asks for; when the window's
// drawable is another size, the render layer shows that picture scaled into it (platform/picture_rect.h).

// The kind of GL context the window gets: the desktop's compatibility profile (GL 1.x calls) or OpenGL ES 2.
enum GlFlavour { GL_FLAVOUR_DESKTOP, GL_FLAVOUR_ES2 };
// Before platformCreateWindow: which kind of context it and platformCreateGlContext make (desktop unless
// told). A backend that cannot make the kind keeps the desktop's, and its context creation fails for ES 2.
void platformChooseGlFlavour(GlFlavour flavour);
// A GL function of the current context by name, for calls beyond GL 1.1; null when there is none.
void* platformGlProcAddress(const char* name);

// Checks that a full-screen window can be had; false is the game's "cannot go full screen" path.
bool platformEnterFullScreen(int32_t width, int32_t height);
// Full screen (a borderless window covering the desktop) or a resizable window of the surface's size at
// first. Before platformCreateWindow it chooses how the window opens (full screen unless told);
// afterwards it switches at once. The picture stays the game's surface, scaled with bars either way.
void platformSetFullScreen(bool fullScreen);
bool platformIsFullScreen();
// The window, full screen or not as chosen above, with the system pointer hidden. False on failure.
bool platformCreateWindow(const char* title, int32_t width, int32_t height);
bool platformHasWindow();
// A double-buffered RGBA compatibility context with the given depth (24 bits where 32 is refused),
// made current. False on failure.
bool platformCreateGlContext(int32_t depthBits, int32_t colourBits);
// Whether a swap waits for the screen's refresh, where the driver offers that; asked before
// platformCreateGlContext, on unless told. The scripted backend remembers the wish and never waits.
void platformSetVsync(bool on);
// Shows the finished picture.
void platformSwapBuffers();
// The window's drawable as it is now, in pixels (0 by 0 when there is none); the game's surface is its
// size unless the window was resized or covers a desktop of another size.
void platformDrawableSize(int32_t* width, int32_t* height);
// The depth bits the context really got (24 where 32 was refused); 0 without a context.
int32_t platformDepthBits();
// Releases the context and the window; safe to call when neither exists.
void platformDestroyWindow();

// A modal box. `owned` says whether the game window owns it (it has none before it exists).
// Where no box can be shown, the caption and the text go to stderr and the answer is OK/YES.
MessageAnswer platformMessageBox(bool owned, const char* caption, const char* text, MessageIcon icon,
                                 MessageButtons buttons);

// Monotonic milliseconds, wrapping like a 32-bit tick count.
uint32_t platformMilliseconds();

// Events: takes one pending event, or returns false when none waits (then the game runs a frame).
bool platformPollEvent(WindowEvent* event);
// Asks the loop to end: a WINDOW_EVENT_QUIT is queued behind whatever is pending.
void platformPostQuit();

// Devices. A device that does not exist is never present; a present device may be lost
// (the window is not in front, the joystick was unplugged) until it is acquired again.
bool platformDevicePresent(InputDevice device);
// Tries to take the device for the game; false while the window lacks focus or the device is gone.
bool platformAcquireDevice(InputDevice device);
// Whole-device snapshots; false when the device is lost (acquire it again).
bool platformReadKeyboard(uint8_t state[KEYBOARD_SNAPSHOT_SIZE]);
bool platformReadMouse(MouseSnapshot* state);
bool platformReadJoystick(JoystickSnapshot* state);
// The first mapped game controller, taken whenever one is attached (hot-plug). False while none is
// attached or the window lacks focus; it needs no acquiring.
bool platformReadGamepad(GamepadSnapshot* state);
// The key bindings the run plays with, as the settings file's [keys] lines; asked once at start-up, with
// the player's. A live run keeps `chosen` in its journal and plays with it; a replay plays with the lines
// its journal kept instead, or with `chosen` when the journal kept none (one older than that).
std::string platformKeyBindings(const std::string& chosen);
// Records this run's journal into `path` unless ZARVOLA_JOURNAL names a file; asked before the first frame.
void platformRecordJournal(const std::string& path);
// Puts every finished frame of the journal being recorded on disk, and gives its path: empty when this run
// records none. After the run it names the whole journal.
std::string platformJournalOnDisk();
// Where the system pointer stood when the window opened, turned into the game's surface pixels through
// the window's place on the desktop and the scaling with its bars (it may lie outside the surface).
void platformPointerPosition(int32_t* x, int32_t* y);
