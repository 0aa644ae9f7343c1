/*
 * Translates the browser's key events for the game: a binary search over a name-sorted table gives
 * a physical key's scan code, and a key's named character is checked to be exactly one printable
 * UTF-8 character before it is turned into code page 1254. The two functions share nothing but the
 * table's keys.
 */
#include "platform/web/web_keys.h"

#include <algorithm>
#include <cstring>

#include "platform/keyboard_map.h"

namespace {
// One browser key name and the scan code the game uses for it.
struct CodePair {
    const char* code;
    int dik;
};

// Sorted by name (byte order) for the binary search; the same keys as the SDL table of keyboard_map.cpp.
constexpr CodePair CODE_PAIRS[] = {
    {"AltLeft", 56},
    {"AltRight", 184},
    {"ArrowDown", 208},
    {"ArrowLeft", 203},
    {"ArrowRight", 205},
    {"ArrowUp", 200},
    {"Backquote", 41},
    {"Backslash", 43},
    {"Backspace", 14},
    {"BracketLeft", 26},
    {"BracketRight", 27},
    {"CapsLock", 58},
    {"Comma", 51},
    {"ControlLeft", 29},
    {"ControlRight", 157},
    {"Delete", 211},
    {"Digit0", 11},
    {"Digit1", 2},
    {"Digit2", 3},
    {"Digit3", 4},
    {"Digit4", 5},
    {"Digit5", 6},
    {"Digit6", 7},
    {"Digit7", 8},
    {"Digit8", 9},
    {"Digit9", 10},
    {"End", 207},
    {"Enter", 28},
    {"Equal", 13},
    {"Escape", 1},
    {"F1", 59},
    {"F10", 68},
    {"F11", 87},
    {"F12", 88},
    {"F2", 60},
    {"F3", 61},
    {"F4", 62},
    {"F5", 63},
    {"F6", 64},
    {"F7", 65},
    {"F8", 66},
    {"F9", 67},
    {"Home", 199},
    {"Insert", 210},
    {"KeyA", 30},
    {"KeyB", 48},
    {"KeyC", 46},
    {"KeyD", 32},
    {"KeyE", 18},
    {"KeyF", 33},
    {"KeyG", 34},
    {"KeyH", 35},
    {"KeyI", 23},
    {"KeyJ", 36},
    {"KeyK", 37},
    {"KeyL", 38},
    {"KeyM", 50},
    {"KeyN", 49},
    {"KeyO", 24},
    {"KeyP", 25},
    {"KeyQ", 16},
    {"KeyR", 19},
    {"KeyS", 31},
    {"KeyT", 20},
    {"KeyU", 22},
    {"KeyV", 47},
    {"KeyW", 17},
    {"KeyX", 45},
    {"KeyY", 21},
    {"KeyZ", 44},
    {"Minus", 12},
    {"NumLock", 69},
    {"Numpad0", 82},
    {"Numpad1", 79},
    {"Numpad2", 80},
    {"Numpad3", 81},
    {"Numpad4", 75},
    {"Numpad5", 76},
    {"Numpad6", 77},
    {"Numpad7", 71},
    {"Numpad8", 72},
    {"Numpad9", 73},
    {"NumpadAdd", 78},
    {"NumpadDecimal", 83},
    {"NumpadDivide", 181},
    {"NumpadEnter", 156},
    {"NumpadMultiply", 55},
    {"NumpadSubtract", 74},
    {"PageDown", 209},
    {"PageUp", 201},
    {"Period", 52},
    {"PrintScreen", 183},
    {"Quote", 40},
    {"ScrollLock", 70},
    {"Semicolon", 39},
    {"ShiftLeft", 42},
    {"ShiftRight", 54},
    {"Slash", 53},
    {"Space", 57},
    {"Tab", 15},
};
}  // namespace

// lower_bound stops at the first name not below `code`, and the strcmp then checks it is the same
// name. With byte order, "F12" sorts before "F2", so a new key must go where strcmp puts it, not
// where the numbers would.
int dikFromKeyCode(const char* code) {
    if (!code) return 0;
    const auto end = std::end(CODE_PAIRS);
    const auto at = std::lower_bound(std::begin(CODE_PAIRS), end, code, [](const CodePair& p, const char* c) {
        return std::strcmp(p.code, c) < 0;
    });
    return at != end && std::strcmp(at->code, code) == 0 ? at->dik : 0;
}

std::string typedByKey(const char* key, bool ctrl, bool alt, bool meta) {
    // Ctrl alone blocks typing, but Ctrl with Alt passes, since that is how AltGr arrives.
    if (!key || !key[0] || meta || (ctrl && !alt)) return "";
    const unsigned char first = static_cast<unsigned char>(key[0]);
    // The lead byte gives the character's UTF-8 length. For example, "ş" starts with 0xC5, and
    // 0xC5 & 0xE0 is 0xC0, so it expects 2 bytes. "Enter" starts with 'E', which is below 0x80, so
    // it expects 1; its length of 5 makes it type nothing.
    const size_t expected = first < 0x80 ? 1 : (first & 0xE0) == 0xC0 ? 2 : (first & 0xF0) == 0xE0 ? 3 : 4;
    if (std::strlen(key) != expected) return "";
    // Control characters and DEL type nothing here; the event layer makes their events.
    if (first < 0x20 || first == 0x7F) return "";
    return utf8ToCp1254(key);
}
