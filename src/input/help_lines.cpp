// The help lines' key labels: the inputs' names in capitals, as the HUD has always written them.
#include "input/help_lines.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "input/bindings.h"

namespace {

bool isTouch(InputCode code) {
    return code >= KEY_TOUCH_FIRST && code < KEY_TOUCH_FIRST + TOUCH_CONTROL_COUNT;
}

// The input an action's help names: its first keyboard key, else its first input of another kind.
bool namedInput(const ActionInputs& inputs, InputCode* out) {
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < inputs.count; ++i) {
            const InputCode code = inputs.codes[i];
            if (isTouch(code)) continue;
            if (pass == 0 && code >= MOUSE_LEFT) continue;
            *out = code;
            return true;
        }
    return false;
}

// An input's name in the help's form: "LeftCtrl" becomes "L.CTRL", "PadLeftShoulder" "PAD LEFT SHOULDER",
// "Joy3" "JOY 3", a letter its capital.
std::string label(InputCode code) {
    if (code == WINDOW_KEYS_INPUT) return "F11";
    std::string name = inputName(code);
    std::string out;
    size_t from = 0;
    for (const char* side : {"Left", "Right"}) {
        const size_t length = std::strlen(side);
        if (name.size() > length && name.compare(0, length, side) == 0 &&
            std::isupper(static_cast<unsigned char>(name[length]))) {
            out = std::string(1, side[0]) + ".";
            from = length;
        }
    }
    for (size_t i = from; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const unsigned char before = i > from ? static_cast<unsigned char>(name[i - 1]) : 0;
        // A word starts where a capital or a digit follows a small letter.
        if (std::islower(before) && (std::isupper(c) || std::isdigit(c))) out += ' ';
        out += char(std::toupper(c));
    }
    return out;
}

// Appends "KEY-what" for the action, after a comma unless it is the first.
void addItem(std::string& line, const Bindings& bindings, Action action, const char* what) {
    InputCode code = 0;
    if (!namedInput(bindings.actions[action], &code)) return;
    if (!line.empty()) line += ',';
    line += label(code) + "-" + what;
}

void copy(char (&to)[HELP_LINE_CAPACITY], const std::string& from) {
    std::snprintf(to, sizeof to, "%s", from.c_str());
}

}  // namespace

HelpLines helpLines(const Bindings& bindings) {
    std::string controls;
    addItem(controls, bindings, ACT_NEXT_CAMERA, "Camera");
    addItem(controls, bindings, ACT_HORN, "Horn");
    addItem(controls, bindings, ACT_SLOW_MOTION, "Slow motion");
    // The other line has always had a blank after its dash.
    std::string nextCar;
    addItem(nextCar, bindings, ACT_NEXT_CAR, " Other Car view");
    HelpLines lines;
    copy(lines.controls, controls);
    copy(lines.nextCar, nextCar);
    return lines;
}
