// The binding table's defaults, its names, and the rules for the player's [keys] lines.
#include "input/bindings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>

#include "platform/platform.h"

// Indexed by Action, so the order must match the Action enum. The name is what [keys] lines use.
// readBindings uses the scope to decide which two actions can clash over one input.
const ActionInfo ACTION_INFO[ACTION_COUNT] = {
    {"steer_left", TRIGGER_HELD, SCOPE_RACE},
    {"steer_right", TRIGGER_HELD, SCOPE_RACE},
    {"accelerate", TRIGGER_DOWN, SCOPE_RACE},
    {"brake", TRIGGER_DOWN, SCOPE_RACE},
    {"handbrake", TRIGGER_DOWN, SCOPE_RACE},
    {"horn", TRIGGER_DOWN, SCOPE_RACE},
    {"next_camera", TRIGGER_PRESS, SCOPE_RACE},
    {"next_car", TRIGGER_PRESS, SCOPE_RACE},
    {"slow_motion", TRIGGER_DOWN, SCOPE_RACE},
    {"pause", TRIGGER_RELEASE, SCOPE_RACE},
    {"confirm", TRIGGER_RELEASE, SCOPE_SCREENS},
    {"back", TRIGGER_RELEASE, SCOPE_SCREENS},
    {"click", TRIGGER_DOWN, SCOPE_SCREENS},
    {"mute", TRIGGER_PRESS, SCOPE_EVERYWHERE},
    {"volume_down", TRIGGER_PRESS, SCOPE_EVERYWHERE},
    {"volume_up", TRIGGER_PRESS, SCOPE_EVERYWHERE},
    {"window_toggle", TRIGGER_PRESS, SCOPE_EVERYWHERE},
};

namespace {
struct NamedInput {
    const char* name;
    InputCode code;
};

// Wraps padInputCode so that the table entries below stay constant expressions.
constexpr InputCode pad(PadInput input) {
    return padInputCode(input);
}
// Gamepad buttons are numbered from PAD_BUTTON_FIRST among the pad inputs.
constexpr InputCode padButton(GamepadButton button) {
    return padInputCode(PadInput(PAD_BUTTON_FIRST + button));
}

// Keyboard keys by their place on a US keyboard (the scan code's key, whatever the layout prints on
// it); the first name of a code is the one messages use.
const NamedInput NAMED_INPUTS[] = {
    {"Backspace", KEY_BACKSPACE},
    {"Tab", KEY_TAB},
    {"Enter", KEY_ENTER},
    {"Escape", KEY_ESCAPE},
    {"Space", KEY_SPACE},
    {"Apostrophe", 39},
    {"Comma", 44},
    {"Minus", KEY_MINUS},
    {"Period", 46},
    {"Slash", 47},
    {"Semicolon", 59},
    {"Equals", KEY_EQUALS},
    {"Plus", KEY_EQUALS},
    {"LeftBracket", 91},
    {"Backslash", 92},
    {"RightBracket", 93},
    {"Grave", 96},
    {"LeftShift", KEY_LEFT_SHIFT},
    {"RightShift", KEY_RIGHT_SHIFT},
    {"LeftCtrl", KEY_LEFT_CTRL},
    {"RightCtrl", KEY_RIGHT_CTRL},
    {"LeftAlt", 132},
    {"RightAlt", 133},
    {"Left", KEY_ARROW_LEFT},
    {"Right", KEY_ARROW_RIGHT},
    {"Up", KEY_ARROW_UP},
    {"Down", KEY_ARROW_DOWN},
    {"Insert", 150},
    {"Delete", 151},
    {"Home", 152},
    {"End", 153},
    {"PageUp", 154},
    {"PageDown", 155},
    {"KeypadDivide", 156},
    {"KeypadMultiply", 157},
    {"KeypadMinus", KEY_KEYPAD_MINUS},
    {"KeypadPlus", KEY_KEYPAD_PLUS},
    {"KeypadEnter", 160},
    {"KeypadPeriod", 161},
    {"Keypad0", 162},
    {"Keypad1", 163},
    {"Keypad2", 164},
    {"Keypad3", 165},
    {"Keypad4", 166},
    {"Keypad5", 167},
    {"Keypad6", 168},
    {"Keypad7", 169},
    {"Keypad8", 170},
    {"Keypad9", 171},
    {"NumLock", 172},
    {"CapsLock", 173},
    {"ScrollLock", 174},
    {"PrintScreen", 175},
    {"MouseLeft", MOUSE_LEFT},
    {"MouseRight", MOUSE_RIGHT},
    {"MouseMiddle", MOUSE_MIDDLE},
    {"PadA", padButton(GAMEPAD_A)},
    {"PadB", padButton(GAMEPAD_B)},
    {"PadX", padButton(GAMEPAD_X)},
    {"PadY", padButton(GAMEPAD_Y)},
    {"PadBack", padButton(GAMEPAD_BACK)},
    {"PadGuide", padButton(GAMEPAD_GUIDE)},
    {"PadStart", padButton(GAMEPAD_START)},
    {"PadLeftStick", padButton(GAMEPAD_LEFT_STICK)},
    {"PadRightStick", padButton(GAMEPAD_RIGHT_STICK)},
    {"PadLeftShoulder", padButton(GAMEPAD_LEFT_SHOULDER)},
    {"PadRightShoulder", padButton(GAMEPAD_RIGHT_SHOULDER)},
    {"PadUp", padButton(GAMEPAD_DPAD_UP)},
    {"PadDown", padButton(GAMEPAD_DPAD_DOWN)},
    {"PadLeft", padButton(GAMEPAD_DPAD_LEFT)},
    {"PadRight", padButton(GAMEPAD_DPAD_RIGHT)},
    {"PadStickLeft", pad(PAD_STICK_LEFT)},
    {"PadStickRight", pad(PAD_STICK_RIGHT)},
    {"PadStickUp", pad(PAD_STICK_UP)},
    {"PadStickDown", pad(PAD_STICK_DOWN)},
    {"PadLeftTrigger", pad(PAD_TRIGGER_LEFT)},
    {"PadRightTrigger", pad(PAD_TRIGGER_RIGHT)},
    {"F11OrAltEnter", WINDOW_KEYS_INPUT},
    {"TouchSteerLeft", KEY_TOUCH_FIRST + 0},
    {"TouchSteerRight", KEY_TOUCH_FIRST + 1},
    {"TouchAccelerate", KEY_TOUCH_FIRST + 2},
    {"TouchBrake", KEY_TOUCH_FIRST + 3},
    {"TouchHandbrake", KEY_TOUCH_FIRST + 4},
    {"TouchNextCamera", KEY_TOUCH_FIRST + 5},
    {"TouchHorn", KEY_TOUCH_FIRST + 6},
    {"TouchPause", KEY_TOUCH_FIRST + 7},
};

// Letters, digits, F1 to F12 and the joystick's buttons are named by rule rather than listed.
bool ruledInput(const std::string& name, InputCode* out) {
    // inputByName passes the folded name, so only lower-case letters need testing here. "A"
    // arrives as "a".
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        *out = InputCode(name[0]);  // the letters' KeyCodes are their lower-case characters
        return true;
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        *out = InputCode(name[0]);
        return true;
    }
    // Accepts one or two digits starting at `from`, with no leading zero, within low to high. For
    // example, "f12" gives 12, while "f0", "f01" and "f123" fail.
    const auto number = [&name](size_t from, int low, int high, int* n) {
        if (name.size() <= from || name.size() > from + 2) return false;
        int v = 0;
        for (size_t i = from; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
            v = v * 10 + (name[i] - '0');
        }
        if (name[from] == '0' || v < low || v > high) return false;
        *n = v;
        return true;
    };
    int n = 0;
    // name[0] can be read because inputByName never passes an empty key.
    if (name[0] == 'f' && number(1, 1, 12, &n)) {
        *out = InputCode(KEY_F1 + n - 1);
        return true;
    }
    // Names count joystick buttons from 1 while codes count from JOY_BUTTON_0, so "joy1" is
    // JOY_BUTTON_0.
    if (name.compare(0, 3, "joy") == 0 && number(3, 1, JOYSTICK_BUTTON_COUNT, &n)) {
        *out = InputCode(JOY_BUTTON_0 + n - 1);
        return true;
    }
    return false;
}

// Lower case, without spaces and underscores: how names are compared.
std::string folded(const std::string& text) {
    // "Steer Left", "steer_left" and "STEERLEFT" all fold to "steerleft", so names match whatever
    // their case and separators.
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '_') out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmed(const std::string& text) {
    // The carriage return is trimmed too, so lines ending in CRLF read like plain ones.
    const char* blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Compares folded names, so any spelling that folds to the same text finds the action.
bool actionByName(const std::string& name, Action* out) {
    const std::string key = folded(name);
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (folded(ACTION_INFO[a].name) == key) {
            *out = Action(a);
            return true;
        }
    return false;
}

// Copies the codes in the given order; count ends equal to the list's length.
ActionInputs inputs(std::initializer_list<InputCode> codes) {
    ActionInputs out = {};
    for (InputCode code : codes) out.codes[out.count++] = code;
    return out;
}

// Some defaults share an input: Escape is on pause and back, and PadStart on pause, confirm and
// back. readBindings lets a code stand when both actions' defaults hold it.
Bindings makeDefaults() {
    Bindings b = {};
    // touch(n) is the n-th touch control. Its indices match the TouchSteerLeft to TouchPause
    // names, for example 5 for next camera and 6 for horn.
    constexpr auto touch = [](int control) { return InputCode(KEY_TOUCH_FIRST + control); };
    b.actions[ACT_STEER_LEFT] =
        inputs({KEY_ARROW_LEFT, KEY_A, padButton(GAMEPAD_DPAD_LEFT), pad(PAD_STICK_LEFT), touch(0)});
    b.actions[ACT_STEER_RIGHT] =
        inputs({KEY_ARROW_RIGHT, KEY_D, padButton(GAMEPAD_DPAD_RIGHT), pad(PAD_STICK_RIGHT), touch(1)});
    b.actions[ACT_ACCELERATE] =
        inputs({KEY_ARROW_UP, KEY_W, padButton(GAMEPAD_A), pad(PAD_TRIGGER_RIGHT), touch(2)});
    b.actions[ACT_BRAKE] =
        inputs({KEY_ARROW_DOWN, KEY_S, padButton(GAMEPAD_B), pad(PAD_TRIGGER_LEFT), touch(3)});
    b.actions[ACT_HANDBRAKE] = inputs({KEY_SPACE, padButton(GAMEPAD_X), touch(4)});
    b.actions[ACT_HORN] = inputs({KEY_K, padButton(GAMEPAD_LEFT_STICK), touch(6)});
    b.actions[ACT_NEXT_CAMERA] = inputs({KEY_C, padButton(GAMEPAD_Y), touch(5)});
    b.actions[ACT_NEXT_CAR] =
        inputs({KEY_V, padButton(GAMEPAD_LEFT_SHOULDER), padButton(GAMEPAD_RIGHT_SHOULDER)});
    b.actions[ACT_SLOW_MOTION] = inputs({KEY_LEFT_CTRL, padButton(GAMEPAD_BACK)});
    b.actions[ACT_PAUSE] = inputs({KEY_ESCAPE, padButton(GAMEPAD_START), touch(7)});
    b.actions[ACT_CONFIRM] = inputs({KEY_ENTER, padButton(GAMEPAD_START)});
    b.actions[ACT_BACK] = inputs({KEY_ESCAPE, padButton(GAMEPAD_START)});
    b.actions[ACT_CLICK] = inputs({MOUSE_LEFT, padButton(GAMEPAD_A)});
    b.actions[ACT_MUTE] = inputs({KEY_M});
    b.actions[ACT_VOLUME_DOWN] = inputs({KEY_MINUS, KEY_KEYPAD_MINUS});
    b.actions[ACT_VOLUME_UP] = inputs({KEY_EQUALS, KEY_KEYPAD_PLUS});
    b.actions[ACT_WINDOW_TOGGLE] = inputs({WINDOW_KEYS_INPUT});
    return b;
}

// Two actions can claim one input only when both are read in one scope. SCOPE_EVERYWHERE meets
// every scope, while race and screens actions never meet.
bool scopesMeet(ActionScope a, ActionScope b) {
    return a == b || a == SCOPE_EVERYWHERE || b == SCOPE_EVERYWHERE;
}

// What the file asks of one action: the line that set it last, and the inputs it gives.
struct FromFile {
    bool set = false;
    int32_t line = 0;
    ActionInputs inputs = {};
};

// Reads "Input, Input, ..." into `out`; false, with the reason, at the first name that is no input.
bool parseInputs(const std::string& list, ActionInputs* out, std::string* reason) {
    *out = ActionInputs{};
    // Each comma-separated piece is trimmed and looked up. An empty piece, as in "a,,b" or a
    // trailing comma, fails the whole list.
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        // When there is no comma, npos as the length takes the rest of the list.
        const std::string name =
            trimmed(list.substr(start, comma == std::string::npos ? comma : comma - start));
        InputCode code = 0;
        if (!inputByName(name, &code)) {
            *reason = name.empty() ? "an input name is missing" : "\"" + name + "\" is not a key";
            return false;
        }
        // A repeated input is kept once. For example, "a, A" folds to a single code and does not
        // count toward the limit twice.
        if (!out->has(code)) {
            if (out->count == MAX_INPUTS_PER_ACTION) {
                *reason = "more than " + std::to_string(MAX_INPUTS_PER_ACTION) + " inputs";
                return false;
            }
            out->codes[out->count++] = code;
        }
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}
}  // namespace

// Looks only at the first count entries, so codes past count are never matched.
bool ActionInputs::has(InputCode code) const {
    return std::find(codes, codes + count, code) != codes + count;
}

const Bindings& defaultBindings() {
    // A function-local static is built once, on the first call; C++ makes that first construction
    // thread-safe.
    static const Bindings defaults = makeDefaults();
    return defaults;
}

// The named table is searched before the rules, so a listed name takes precedence. A name that is
// empty or all blanks fails.
bool inputByName(const std::string& name, InputCode* out) {
    const std::string key = folded(name);
    if (key.empty()) return false;
    for (const NamedInput& named : NAMED_INPUTS)
        if (folded(named.name) == key) {
            *out = named.code;
            return true;
        }
    return ruledInput(key, out);
}

// Gives the first table name for a code, so Equals is printed and not Plus. Letters print in upper
// case ("A"), F-keys as "F5" and joystick buttons as "Joy3", all from the one static buffer, which
// the next call overwrites. An unknown code gives "?".
const char* inputName(InputCode code) {
    static char ruled[8];
    for (const NamedInput& named : NAMED_INPUTS)
        if (named.code == code) return named.name;
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')) {
        ruled[0] = char(std::toupper(code));
        ruled[1] = 0;
        return ruled;
    }
    if (code >= KEY_F1 && code < KEY_F1 + 12) {
        std::snprintf(ruled, sizeof ruled, "F%d", code - KEY_F1 + 1);
        return ruled;
    }
    if (code >= JOY_BUTTON_0 && code < JOY_BUTTON_0 + JOYSTICK_BUTTON_COUNT) {
        std::snprintf(ruled, sizeof ruled, "Joy%d", code - JOY_BUTTON_0 + 1);
        return ruled;
    }
    return "?";
}

Bindings readBindings(const std::vector<BindingLine>& lines, std::vector<BindingProblem>* problems) {
    std::vector<BindingProblem> found;
    FromFile fromFile[ACTION_COUNT];
    for (const BindingLine& line : lines) {
        // Only the first '=' splits the line. Everything after it goes to parseInputs.
        const size_t equals = line.text.find('=');
        Action action = ACT_STEER_LEFT;
        if (equals == std::string::npos) {
            found.push_back({line.number, "not \"action = keys\"; line skipped"});
            continue;
        }
        const std::string name = trimmed(line.text.substr(0, equals));
        if (!actionByName(name, &action)) {
            found.push_back({line.number, "\"" + name + "\" is not an action; line skipped"});
            continue;
        }
        std::string reason;
        ActionInputs given;
        if (!parseInputs(line.text.substr(equals + 1), &given, &reason)) {
            // The default stands, even over an earlier line for the action.
            fromFile[action] = FromFile();
            found.push_back(
                {line.number, reason + "; " + ACTION_INFO[action].name + " keeps its default keys"});
            continue;
        }
        // A later valid line for the same action replaces an earlier one, and takes over its line
        // number.
        fromFile[action] = {true, line.number, given};
    }

    // One input on two actions read in the same frame: the later line gives way and its action keeps its
    // defaults, which may meet another line's inputs in turn. The defaults' own sharing is the game's.
    const Bindings& defaults = defaultBindings();
    Bindings table;
    // Each pass rebuilds the table, finds the one clash whose losing line comes last, and reverts
    // that action to its defaults. Each pass clears a set flag, so the loop ends after at most
    // ACTION_COUNT + 1 passes.
    for (;;) {
        for (int a = 0; a < ACTION_COUNT; ++a)
            table.actions[a] = fromFile[a].set ? fromFile[a].inputs : defaults.actions[a];
        int culprit = -1, other = -1;
        InputCode shared = 0;
        for (int a = 0; a < ACTION_COUNT; ++a)
            for (int b = a + 1; b < ACTION_COUNT; ++b) {
                // A pair where neither action came from the file is left alone, as is a pair whose
                // scopes never meet.
                if ((!fromFile[a].set && !fromFile[b].set) ||
                    !scopesMeet(ACTION_INFO[a].scope, ACTION_INFO[b].scope))
                    continue;
                const ActionInputs& inputsA = table.actions[a];
                for (int i = 0; i < inputsA.count; ++i) {
                    const InputCode code = inputsA.codes[i];
                    // An input that both actions hold by default is not a clash, even if the file
                    // also lists it.
                    if (!table.actions[b].has(code) ||
                        (defaults.actions[a].has(code) && defaults.actions[b].has(code)))
                        continue;
                    const bool bLater =
                        fromFile[b].set && (!fromFile[a].set || fromFile[b].line > fromFile[a].line);
                    const int loser = bLater ? b : a;
                    // Of all clashes found in a pass, the one with the latest losing line is
                    // reverted first. On a tie, the first one found stays.
                    if (culprit < 0 || fromFile[loser].line > fromFile[culprit].line) {
                        culprit = loser;
                        other = bLater ? a : b;
                        shared = code;
                    }
                }
            }
        if (culprit < 0) break;
        found.push_back({fromFile[culprit].line, std::string(inputName(shared)) + " is also " +
                                                     ACTION_INFO[other].name + "'s key; " +
                                                     ACTION_INFO[culprit].name + " keeps its default keys"});
        fromFile[culprit] = FromFile();
    }
    // Taken as written, but a player with only a keyboard could no longer stop a race: told, not refused
    // (a pad may be plugged in later).
    const ActionInputs& pause = table.actions[ACT_PAUSE];
    // Any code below MOUSE_LEFT counts as a keyboard key. The warning is raised only when the file
    // itself set pause.
    if (fromFile[ACT_PAUSE].set &&
        std::none_of(pause.codes, pause.codes + pause.count, [](InputCode c) { return c < MOUSE_LEFT; })) {
        std::string left;
        for (int i = 0; i < pause.count; ++i) left += std::string(i ? ", " : "") + inputName(pause.codes[i]);
        found.push_back({fromFile[ACT_PAUSE].line, std::string(ACTION_INFO[ACT_PAUSE].name) +
                                                       " is now only on " + left +
                                                       ": no keyboard key pauses a race; line taken"});
    }
    // stable_sort keeps the problems of one line in the order they were found.
    std::stable_sort(found.begin(), found.end(),
                     [](const BindingProblem& x, const BindingProblem& y) { return x.line < y.line; });
    // problems may be null, in which case only the table is wanted.
    if (problems) *problems = found;
    return table;
}

// Writes one "name = Input, Input" line per action in ACTION_INFO order, using inputName's
// spelling, which inputByName reads back.
std::string bindingText(const Bindings& table) {
    std::string text;
    for (int a = 0; a < ACTION_COUNT; ++a) {
        text += std::string(ACTION_INFO[a].name) + " =";
        const ActionInputs& inputs = table.actions[a];
        for (int i = 0; i < inputs.count; ++i)
            text += std::string(i ? ", " : " ") + inputName(inputs.codes[i]);
        text += '\n';
    }
    return text;
}

Bindings readBindingText(const std::string& text, std::vector<BindingProblem>* problems) {
    std::vector<BindingLine> lines;
    size_t start = 0;
    // Numbers count every line, blank ones included, so the reported numbers match the text. A
    // trailing newline ends the loop without adding an empty line.
    for (int32_t number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        if (!line.empty()) lines.push_back({number, line});
        start = end + 1;
    }
    return readBindings(lines, problems);
}

Bindings bindingsInForce(const Bindings& chosen) {
    const std::string chosenText = bindingText(chosen);
    const std::string text = platformKeyBindings(chosenText);
    // When the platform hands back the same text, the chosen table is used as it is. Otherwise the
    // returned text is read like a player's [keys] lines, and its problems are printed to stderr.
    if (text == chosenText) return chosen;
    std::vector<BindingProblem> problems;
    const Bindings replayed = readBindingText(text, &problems);
    for (const BindingProblem& problem : problems)
        std::fprintf(stderr, "The journal's key bindings, line %d: %s\n", int(problem.line),
                     problem.reason.c_str());
    return replayed;
}
