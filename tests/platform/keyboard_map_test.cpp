// Every key the game numbers, from the SDL scancode the platform sees to the game's KeyCode.
#include "platform/keyboard_map.h"

#include <gtest/gtest.h>

#include "input/input_devices.h"

namespace {
struct KeyRow {
    int sdlScancode;  // USB usage number, as SDL names keys
    KeyCode code;
};

// The full numbering: letters, digits, punctuation, modifiers, arrows, function keys, editing keys, keypad,
// locks.
const KeyRow KEY_ROWS[] = {
    {42, 8},    {43, 9},    {40, 13},   {41, 27},   {44, 32},  {52, 39},  {54, 44},  {45, 45},   {55, 46},
    {56, 47},   {39, 48},   {30, 49},   {31, 50},   {32, 51},  {33, 52},  {34, 53},  {35, 54},   {36, 55},
    {37, 56},   {38, 57},   {51, 59},   {46, 61},   {47, 91},  {49, 92},  {48, 93},  {53, 96},   {4, 97},
    {5, 98},    {6, 99},    {7, 100},   {8, 101},   {9, 102},  {10, 103}, {11, 104}, {12, 105},  {13, 106},
    {14, 107},  {15, 108},  {16, 109},  {17, 110},  {18, 111}, {19, 112}, {20, 113}, {21, 114},  {22, 115},
    {23, 116},  {24, 117},  {25, 118},  {26, 119},  {27, 120}, {28, 121}, {29, 122}, {225, 128}, {229, 129},
    {224, 130}, {228, 131}, {226, 132}, {230, 133}, {80, 134}, {79, 135}, {82, 136}, {81, 137},  {58, 138},
    {59, 139},  {60, 140},  {61, 141},  {62, 142},  {63, 143}, {64, 144}, {65, 145}, {66, 146},  {67, 147},
    {68, 148},  {69, 149},  {73, 150},  {76, 151},  {74, 152}, {77, 153}, {75, 154}, {78, 155},  {84, 156},
    {85, 157},  {86, 158},  {87, 159},  {88, 160},  {99, 161}, {98, 162}, {89, 163}, {90, 164},  {91, 165},
    {92, 166},  {93, 167},  {94, 168},  {95, 169},  {96, 170}, {97, 171}, {83, 172}, {57, 173},  {71, 174},
    {70, 175},
};
}  // namespace

TEST(KeyboardMap, EveryNumberedKeyReachesItsKeyCode) {
    InputDevices input;
    input.create();
    for (const KeyRow& row : KEY_ROWS) {
        int dik = dikFromSdlScancode(row.sdlScancode);
        ASSERT_GT(dik, 0) << "scancode " << row.sdlScancode;
        EXPECT_EQ(input.scanToKeyCode[dik], row.code) << "scancode " << row.sdlScancode;
    }
}

TEST(KeyboardMap, KeysWithoutANumberStayUnmapped) {
    // Left and right GUI (the Windows keys), the application key, Pause.
    for (int sdl : {227, 231, 101, 72}) EXPECT_EQ(dikFromSdlScancode(sdl), 0) << sdl;
}

TEST(TextCodec, TurkishLettersReachTheirCodePageBytes) {
    struct Row {
        const char* utf8;
        const char* cp1254;
    };
    const Row rows[] = {
        {"\xC3\xA7\xC3\x87", "\xE7\xC7"},  // ç Ç
        {"\xC4\x9F\xC4\x9E", "\xF0\xD0"},  // ğ Ğ
        {"\xC4\xB1\xC4\xB0", "\xFD\xDD"},  // ı İ
        {"\xC3\xB6\xC3\x96", "\xF6\xD6"},  // ö Ö
        {"\xC5\x9F\xC5\x9E", "\xFE\xDE"},  // ş Ş
        {"\xC3\xBC\xC3\x9C", "\xFC\xDC"},  // ü Ü
        {"Ali %s", "Ali %s"},
        {"\xE2\x82\xAC", "\x80"},  // the euro sign
        {"\xE6\x97\xA5x", "x"},    // a character 1254 lacks is dropped
        {"\xC3\xB0", ""},          // ð has no place: its byte belongs to ğ
        {"\xC3", ""},              // cut-off sequence
    };
    for (const Row& row : rows) EXPECT_EQ(utf8ToCp1254(row.utf8), row.cp1254) << row.utf8;
}

TEST(TextCodec, MessageTextsRoundTripToUtf8) {
    EXPECT_EQ(cp1254ToUtf8("Pencere olu\xFEturulamadi."), "Pencere olu\xC5\x9Fturulamadi.");
    EXPECT_EQ(utf8ToCp1254(cp1254ToUtf8("\xE7\xF0\xFD\xDD\xF6\xFE\xFC").c_str()),
              "\xE7\xF0\xFD\xDD\xF6\xFE\xFC");
}
