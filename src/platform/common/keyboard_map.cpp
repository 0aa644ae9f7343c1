// SDL scancodes to DirectInput scan codes, and UTF-8 to code page 1254.
#include "platform/keyboard_map.h"

#include <SDL_scancode.h>

namespace {
// One row of the scan-code table: an SDL scancode and the game's DirectInput-numbered code for the
// same key.
struct ScanPair {
    int sdl;
    int dik;
};

// Every key the game numbers; the others (the Windows keys among them) stay unmapped.
constexpr ScanPair SCAN_PAIRS[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_KP_ENTER, 156},
    {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183},
    {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203},
    {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207},
    {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},
};

// Code page 1254 bytes 0x80..0x9F; 0 where the code page has no character.
constexpr uint16_t HIGH_CONTROL[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0,      0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178,
};

// Gives the code page 1254 byte for one code point, or -1 when the code page cannot hold it. ASCII
// passes through. The six Turkish letters take bytes that Latin-1 gives to other letters, so those
// Latin-1 code points are refused rather than aliased. For example, U+015E gives 0xDE, while
// U+00DE gives -1.
int cp1254FromUnicode(uint32_t cp) {
    if (cp < 0x80) return int(cp);
    switch (cp) {
        case 0x011E:
            return 0xD0;  // Ğ
        case 0x0130:
            return 0xDD;  // İ
        case 0x015E:
            return 0xDE;  // Ş
        case 0x011F:
            return 0xF0;  // ğ
        case 0x0131:
            return 0xFD;  // ı
        case 0x015F:
            return 0xFE;  // ş
        case 0xD0:
        case 0xDD:
        case 0xDE:
        case 0xF0:
        case 0xFD:
        case 0xFE:
            return -1;  // taken by the Turkish letters
        default:
            break;
    }
    // Outside the six taken bytes, a code point in 0xA0..0xFF is its own byte.
    if (cp >= 0xA0 && cp <= 0xFF) return int(cp);
    // An entry at index i stands for byte 0x80 + i. Zero entries mark bytes with no character and
    // must never match.
    for (int i = 0; i < 32; ++i)
        if (HIGH_CONTROL[i] != 0 && HIGH_CONTROL[i] == cp) return 0x80 + i;
    return -1;
}
}  // namespace

// Searches SCAN_PAIRS in order and returns 0 for a scancode the table does not list, which the key
// rules treat as a key the game does not number.
int dikFromSdlScancode(int sdlScancode) {
    for (const ScanPair& pair : SCAN_PAIRS)
        if (pair.sdl == sdlScancode) return pair.dik;
    return 0;
}

// Decodes UTF-8 by hand and keeps only the characters code page 1254 can hold; the others are
// dropped, not replaced. Example: "Ş1" (C5 9E 31) gives U+015E, which becomes 0xDE, then '1'.
std::string utf8ToCp1254(const char* utf8) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        uint32_t cp;
        int extra;
        // The lead byte's high bits tell how many continuation bytes follow and how many of its
        // own bits carry the value.
        if (*p < 0x80) {
            cp = *p;
            extra = 0;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07;
            extra = 3;
        } else {
            // A byte that cannot lead a sequence is skipped on its own.
            ++p;
            continue;
        }  // a stray continuation byte
        ++p;
        bool whole = true;
        for (int i = 0; i < extra; ++i) {
            // A short sequence stops at the first byte that is not 10xxxxxx. p is left on that
            // byte, so it is read again as the next lead byte, and a NUL there ends the loop.
            if ((*p & 0xC0) != 0x80) {
                whole = false;
                break;
            }
            // Each continuation byte adds six bits: C5 9E gives (0x05 << 6) | 0x1E = 0x15E.
            cp = (cp << 6) | (*p & 0x3F);
            ++p;
        }
        if (!whole) continue;
        int byte = cp1254FromUnicode(cp);
        // Characters with no byte (-1) are dropped.
        if (byte > 0) out.push_back(char(byte));
    }
    return out;
}

// Widens each byte to a code point and writes it as UTF-8. Bytes 0x80..0x9F come from
// HIGH_CONTROL, or U+FFFD where it has no entry. The six Turkish bytes go back to their letters.
std::string cp1254ToUtf8(const char* text) {
    std::string out;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        uint32_t cp = *p;
        if (cp >= 0x80 && cp < 0xA0)
            cp = HIGH_CONTROL[cp - 0x80] ? HIGH_CONTROL[cp - 0x80] : 0xFFFD;
        else if (cp == 0xD0)
            cp = 0x011E;
        else if (cp == 0xDD)
            cp = 0x0130;
        else if (cp == 0xDE)
            cp = 0x015E;
        else if (cp == 0xF0)
            cp = 0x011F;
        else if (cp == 0xFD)
            cp = 0x0131;
        else if (cp == 0xFE)
            cp = 0x015F;
        // Every code point reaching here is below 0x10000, the largest being U+FFFD, so at most
        // three bytes are needed. Example: 0xDE becomes U+015E, which is written as C5 9E.
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}
