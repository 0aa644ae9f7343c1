// Fuzz target for the typed-text codec: system UTF-8 to code page 1254 for the editor, and back.
#include <string>

#include "fuzz_support.h"
#include "platform/keyboard_map.h"
#include "platform/script.h"

namespace {

// Code page 1254 bytes that stand for no character; cp1254ToUtf8 shows them as U+FFFD, which has no way back.
bool undefinedByte(uint8_t b) {
    return b == 0x81 || b == 0x8D || b == 0x8E || b == 0x8F || b == 0x90 || b == 0x9D || b == 0x9E;
}

// Whole, shortest-form UTF-8 sequences of code points up to U+FFFF (no surrogates), as cp1254ToUtf8 must
// write.
bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const uint8_t b = uint8_t(s[i]);
        size_t extra;
        uint32_t cp;
        if (b < 0x80)
            extra = 0, cp = b;
        else if ((b & 0xE0) == 0xC0)
            extra = 1, cp = b & 0x1F;
        else if ((b & 0xF0) == 0xE0)
            extra = 2, cp = b & 0x0F;
        else
            return false;
        if (extra > s.size() - i - 1) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
            cp = cp << 6 | (uint8_t(s[i + k]) & 0x3F);
        }
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The system hands text over as a zero-terminated string: cut the input at its first zero.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string typed = input.substr(0, input.find('\0'));

    // From the system: every byte that comes out is one the editor may be given, never a terminator.
    const std::string cp = utf8ToCp1254(typed.c_str());
    FUZZ_CHECK(cp.size() <= typed.size());
    FUZZ_CHECK(cp.find('\0') == std::string::npos);
    for (char c : cp) FUZZ_CHECK(!undefinedByte(uint8_t(c)));
    // What was taken in shows the same in a message box and converts back to itself.
    const std::string shown = cp1254ToUtf8(cp.c_str());
    FUZZ_CHECK(validUtf8(shown));
    FUZZ_CHECK(utf8ToCp1254(shown.c_str()) == cp);

    // The same bytes read as the game's own text: always valid UTF-8, and back again minus the holes.
    const std::string asUtf8 = cp1254ToUtf8(typed.c_str());
    FUZZ_CHECK(validUtf8(asUtf8));
    std::string defined;
    for (char c : typed)
        if (!undefinedByte(uint8_t(c))) defined.push_back(c);
    FUZZ_CHECK(utf8ToCp1254(asUtf8.c_str()) == defined);
    scriptClearMessages();
    return 0;
}
