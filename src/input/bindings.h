// The one binding table: which keys, mouse buttons, joystick buttons and pad inputs drive each of the
// game's actions, its defaults, the names the settings file uses, the reading of its [keys] lines, and
// the table a journal keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/gamepad_controls.h"
#include "input/key_codes.h"

// Anything with a KeyState that a binding can name: below KEY_CODE_COUNT a KeyCode (keyboard, mouse,
// joystick), from PAD_INPUT_BASE on a PadInput, and the window's own toggle keys.
using InputCode = uint16_t;
constexpr InputCode PAD_INPUT_BASE = 512;
// F11 or Alt+Enter as the platform reports them, as a window event: a quick tap is never missed between
// two snapshots, and the chord's Enter never reaches the game.
constexpr InputCode WINDOW_KEYS_INPUT = 768;
constexpr InputCode padInputCode(PadInput input) {
    return InputCode(PAD_INPUT_BASE + input);
}

// What the player can ask of the game; the frame's Controls record holds one field for each.
enum Action : uint8_t {
    ACT_STEER_LEFT,
    ACT_STEER_RIGHT,
    ACT_ACCELERATE,
    ACT_BRAKE,
    ACT_HANDBRAKE,
    ACT_HORN,
    ACT_NEXT_CAMERA,
    ACT_NEXT_CAR,
    ACT_SLOW_MOTION,
    ACT_PAUSE,
    ACT_CONFIRM,
    ACT_BACK,
    ACT_CLICK,
    ACT_MUTE,
    ACT_VOLUME_DOWN,
    ACT_VOLUME_UP,
    ACT_WINDOW_TOGGLE,
    ACTION_COUNT
};

// Which key state of any one of its inputs turns an action on.
enum ActionTrigger : uint8_t {
    TRIGGER_DOWN,     // down, or let go at this frame's update
    TRIGGER_HELD,     // down now and at the update before: a one-frame tap does nothing
    TRIGGER_PRESS,    // went down at this frame's update
    TRIGGER_RELEASE,  // went up at this frame's update
};

// Where an action is read. Actions of the race and of the screens never run in one frame, so they may
// share a key; an action read everywhere shares none.
enum ActionScope : uint8_t { SCOPE_RACE, SCOPE_SCREENS, SCOPE_EVERYWHERE };

struct ActionInfo {
    const char* name;  // as the settings file's [keys] section writes it
    ActionTrigger trigger;
    ActionScope scope;
};
extern const ActionInfo ACTION_INFO[ACTION_COUNT];

constexpr int MAX_INPUTS_PER_ACTION = 8;
struct ActionInputs {
    uint8_t count;
    InputCode codes[MAX_INPUTS_PER_ACTION];
    bool has(InputCode code) const;
};

// Every action's inputs. The input object reads the frame's controls through one of these.
struct Bindings {
    ActionInputs actions[ACTION_COUNT];
};

// The game's own keys, with the controller's buttons and sticks, the mouse's left button and the
// settings keys.
const Bindings& defaultBindings();

// The input a name stands for, ignoring case, spaces and underscores ("LeftCtrl", "left ctrl", "PadA").
bool inputByName(const std::string& name, InputCode* out);
// The canonical name of an input, for messages; "?" for one without a name.
const char* inputName(InputCode code);

// One line of the settings file's [keys] section, and its number in the file (from 1).
struct BindingLine {
    int32_t number;
    std::string text;
};
// A [keys] line the table could not take, and why (the action it names keeps its default inputs).
struct BindingProblem {
    int32_t line;
    std::string reason;
};

// The defaults with the lines' bindings over them; each line is "action = Input, Input, ...", a later
// line for an action replacing an earlier one. A line naming no action, or anything that is no input,
// is left out, as is a line that would leave one input on two actions read in the same frame; those
// actions keep their defaults. A line that leaves pause on no keyboard key is taken, with a note among the
// problems naming the inputs it is on. Problems come out in line order.
Bindings readBindings(const std::vector<BindingLine>& lines, std::vector<BindingProblem>* problems);

// The whole table as [keys] lines, one for every action, which readBindingText reads back to the same table.
std::string bindingText(const Bindings& table);
// readBindings over text of "action = ..." lines, numbered from 1.
Bindings readBindingText(const std::string& text, std::vector<BindingProblem>* problems);

// The table the run plays with: the player's `chosen`, which the journal keeps, or in a replay the one
// the recorded run played with. Lines of a replayed table that cannot be taken are told on stderr.
Bindings bindingsInForce(const Bindings& chosen);
