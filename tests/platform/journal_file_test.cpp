// Journals on disk: what is saved comes back whole, and a damaged file is refused without harm.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "input/input_devices.h"
#include "platform/journal.h"
#include "platform/script.h"
#include "shell/game_state.h"
#include "support/game_run.h"
#include "support/journal_builder.h"

namespace {
// gtest's temporary folder ends with a separator, so the name is simply appended.
std::string tempPath(const char* name) {
    return testing::TempDir() + name;
}

// Events are compared on type, key, width and height; the first difference ends the check before
// any snapshot is looked at.
bool sameFrame(const JournalFrame& a, const JournalFrame& b) {
    if (a.events.size() != b.events.size()) return false;
    for (size_t i = 0; i < a.events.size(); ++i)
        if (a.events[i].type != b.events[i].type || a.events[i].key != b.events[i].key ||
            a.events[i].width != b.events[i].width || a.events[i].height != b.events[i].height)
            return false;
    return std::memcmp(a.keyboard, b.keyboard, sizeof a.keyboard) == 0 && a.mouse.dx == b.mouse.dx &&
           a.mouse.dy == b.mouse.dy &&
           std::memcmp(a.mouse.buttons, b.mouse.buttons, sizeof a.mouse.buttons) == 0 &&
           std::memcmp(a.joystick.buttons, b.joystick.buttons, sizeof a.joystick.buttons) == 0 &&
           a.joystickPlugged == b.joystickPlugged && a.focused == b.focused && a.clockMs == b.clockMs &&
           a.gamepadPlugged == b.gamepadPlugged &&
           std::memcmp(a.gamepad.buttons, b.gamepad.buttons, sizeof a.gamepad.buttons) == 0 &&
           std::memcmp(a.gamepad.axes, b.gamepad.axes, sizeof a.gamepad.axes) == 0;
}

// Appends raw bytes in the host's layout, so older-format files can be put together by hand.
void putBytes(std::string& out, const void* data, size_t size) {
    out.append(static_cast<const char*>(data), size);
}
// Writes the value's whole object representation, padding included, so a struct goes in exactly as
// sizeof counts it.
template <typename T>
void put(std::string& out, T value) {
    putBytes(out, &value, sizeof value);
}
}  // namespace

TEST(JournalFile, RoundTripKeepsEveryFrame) {
    JournalBuilder j(123, 17);
    // Every kind of input is spread over several frames, including a close event and focus events,
    // so that each one has to survive the save and the load.
    j.hold(SCAN_W)
        .moveMouse(-5, 9)
        .holdMouse(0)
        .frames(2)
        .type("Ay\xFE")
        .resizeTo(1024, 768)
        .focus(false)
        .frames(1)
        .focus(true)
        .joystick(true)
        .holdJoystick(9)
        .close()
        .frames(1)
        .gamepad(true)
        .holdPad(GAMEPAD_START)
        .padAxis(GAMEPAD_LEFT_X, -32768)
        .padAxis(GAMEPAD_TRIGGER_RIGHT, 32767)
        .focusEvent(false)
        .frames(1)
        .focusEvent(true)
        .frames(1);
    // The toggle event is zero-initialised, so its key, width and height compare equal after
    // loading; it is pushed straight onto the last frame.
    WindowEvent toggle = {};
    toggle.type = WINDOW_EVENT_TOGGLE_FULL_SCREEN;
    j.frames(1);
    Journal journal = j.journal();
    journal.frames.back().events.push_back(toggle);
    journal.pointerStartX = 512;
    // A negative Y shows that the pointer's start is kept as a signed value.
    journal.pointerStartY = -3;
    journal.bindings = "accelerate = Q, PadA\nhorn = K\n";
    const std::string path = tempPath("round_trip.journal");
    ASSERT_TRUE(saveJournal(journal, path));
    Journal loaded;
    ASSERT_TRUE(loadJournal(&loaded, path));
    // An assertion, so the comparison loop cannot read past the loaded frames.
    ASSERT_EQ(loaded.frames.size(), journal.frames.size());
    for (size_t i = 0; i < journal.frames.size(); ++i)
        EXPECT_TRUE(sameFrame(loaded.frames[i], journal.frames[i])) << i;
    EXPECT_EQ(loaded.pointerStartX, 512);
    EXPECT_EQ(loaded.pointerStartY, -3);
    EXPECT_EQ(loaded.bindings, journal.bindings);
}

TEST(JournalFile, DamagedFilesAreRefusedAndLeaveTheJournalAlone) {
    JournalBuilder j;
    j.type("abc").frames(3);
    Journal journal = j.journal();
    journal.bindings = "horn = H\n";
    const std::string path = tempPath("whole.journal");
    ASSERT_TRUE(saveJournal(journal, path));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header and the bindings reach past every offset patched below.
    ASSERT_GT(bytes.size(), 20u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string badMagic = bytes;
    badMagic[0] = 'X';
    std::string hugeCount = bytes;
    // Bytes 8 to 11 are the frame count, just after the 8-byte magic; all 0xFF gives 4294967295
    // frames.
    hugeCount[8] = hugeCount[9] = hugeCount[10] = hugeCount[11] = char(0xFF);
    // The bindings' length follows the count and the pointer's start.
    std::string hugeBindings = bytes;
    // Bytes 20 to 23 hold the bindings' length (magic 8 + count 4 + pointer X 4 + pointer Y 4);
    // 0x7F in each byte gives 2139062143.
    hugeBindings[20] = hugeBindings[21] = hugeBindings[22] = hugeBindings[23] = char(0x7F);
    std::string longerBindings = bytes;
    // "horn = H\n" is 9 bytes long, so this writes 209 into the first byte of its length.
    longerBindings[20] = char(journal.bindings.size() + 200);
    // 24 + 4 cuts four bytes into the 9-byte bindings; "cut in a frame" drops the file's last 5
    // bytes.
    const Case cases[] = {{"empty", ""},
                          {"cut in the header", bytes.substr(0, 10)},
                          {"cut in the bindings", bytes.substr(0, 24 + 4)},
                          {"absurd bindings length", hugeBindings},
                          {"bindings longer than the file holds", longerBindings},
                          {"cut in a frame", bytes.substr(0, bytes.size() - 5)},
                          {"wrong magic", badMagic},
                          {"absurd frame count", hugeCount}};
    // Each refusal must leave the target untouched: no frames, and pointerStartX still at its
    // preset 77, so nothing is stored from a half-read file.
    for (const Case& c : cases) {
        const std::string damaged = tempPath("damaged.journal");
        // The same path serves every case; the stream truncates it on opening.
        std::ofstream(damaged, std::ios::binary) << c.bytes;
        Journal loaded;
        loaded.pointerStartX = 77;
        EXPECT_FALSE(loadJournal(&loaded, damaged)) << c.name;
        EXPECT_TRUE(loaded.frames.empty()) << c.name;
        EXPECT_EQ(loaded.pointerStartX, 77) << c.name;
    }
    // A file that does not exist is refused too.
    Journal missing;
    EXPECT_FALSE(loadJournal(&missing, tempPath("no_such.journal")));
}

// A journal from before the gamepad (format 2) still loads, each frame without a pad, and replays.
TEST(JournalFile, OlderFormatWithoutTheGamepadStillLoads) {
    // Format 2's header is the magic, a frame count of 2 and the pointer's start (100, 200), with
    // no bindings.
    std::string bytes("ZVJOURN2", 8);
    put(bytes, uint32_t(2));
    put(bytes, int32_t(100));
    put(bytes, int32_t(200));
    for (uint32_t frame = 0; frame < 2; ++frame) {
        put(bytes, uint32_t(frame == 1 ? 1 : 0));  // one typed character before the second frame
        if (frame == 1) {
            // A character event as format 2 lays it out: its type, two zero int32 values, then the
            // character byte.
            put(bytes, int32_t(WINDOW_EVENT_CHAR));
            put(bytes, int32_t(0));
            put(bytes, int32_t(0));
            put(bytes, uint8_t('z'));
        }
        uint8_t keyboard[KEYBOARD_SNAPSHOT_SIZE] = {};
        // 0x80 in the Enter slot marks Enter held in frame 0 only.
        keyboard[SCAN_ENTER] = frame == 0 ? 0x80 : 0;
        putBytes(bytes, keyboard, sizeof keyboard);
        MouseSnapshot mouse = {};
        mouse.dx = 3;
        put(bytes, mouse);
        put(bytes, JoystickSnapshot{});
        // Two single bytes, then the frame's clock: 1000 ms, then 1020 ms.
        put(bytes, uint8_t(0));
        put(bytes, uint8_t(1));
        put(bytes, uint32_t(1000 + 20 * frame));
    }
    const std::string path = tempPath("format2.journal");
    std::ofstream(path, std::ios::binary) << bytes;
    Journal loaded;
    ASSERT_TRUE(loadJournal(&loaded, path));
    ASSERT_EQ(loaded.frames.size(), 2u);
    EXPECT_EQ(loaded.pointerStartX, 100);
    EXPECT_EQ(loaded.frames[0].keyboard[SCAN_ENTER], 0x80);
    EXPECT_EQ(loaded.frames[1].mouse.dx, 3);
    ASSERT_EQ(loaded.frames[1].events.size(), 1u);
    EXPECT_EQ(loaded.frames[1].events[0].key, 'z');
    EXPECT_EQ(loaded.frames[1].clockMs, 1020u);
    EXPECT_FALSE(loaded.frames[0].gamepadPlugged);
    EXPECT_FALSE(loaded.frames[1].gamepadPlugged);

    // The event kinds added with the new format are not part of the old one.
    std::string later = bytes;
    // The offset runs through the 20-byte header, frame 0 (event count 4, keyboard 256, mouse,
    // joystick, 2 single bytes, clock 4) and frame 1's event count 4, landing on the first byte of
    // the event's type.
    const size_t eventType = 20 + 4 + 256 + sizeof(MouseSnapshot) + sizeof(JoystickSnapshot) + 6 + 4;
    ASSERT_EQ(later[eventType], char(WINDOW_EVENT_CHAR));
    // Focus lost is a kind only later formats accept, so the same bytes under magic 2 must be
    // refused.
    later[eventType] = char(WINDOW_EVENT_FOCUS_LOST);
    std::ofstream(path, std::ios::binary) << later;
    EXPECT_FALSE(loadJournal(&loaded, path));
}

// Journals from before the bindings were kept (formats 3 and 4) load without them: they replay with the
// bindings in force.
TEST(JournalFile, FilesFromBeforeTheBindingsLoadWithoutThem) {
    JournalBuilder j(2000, 16);
    j.hold(SCAN_W).type("k").frames(2).gamepad(true).holdPad(GAMEPAD_A).frames(1);
    Journal journal = j.journal();
    journal.pointerStartX = -8;
    journal.bindings = "accelerate = Q\n";
    const std::string path = tempPath("before_bindings.journal");
    ASSERT_TRUE(saveJournal(journal, path));
    std::ifstream in(path, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The same file as format 3 wrote it: the bindings and their length out.
    const size_t bindingsAt = 8 + 4 + 4 + 4;
    std::string whole = now.substr(0, bindingsAt) + now.substr(bindingsAt + 4 + journal.bindings.size());
    whole[7] = '3';
    // Format 4, written as the run went: no frame count either.
    std::string streamed = whole.substr(0, 8) + whole.substr(12);
    streamed[7] = '4';
    for (const std::string& bytes : {whole, streamed}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        Journal loaded;
        // Preset bindings show that loading an old format clears them rather than keeping what was
        // there.
        loaded.bindings = "left over";
        ASSERT_TRUE(loadJournal(&loaded, path)) << bytes[7];
        EXPECT_EQ(loaded.bindings, "") << bytes[7];
        EXPECT_EQ(loaded.pointerStartX, -8) << bytes[7];
        ASSERT_EQ(loaded.frames.size(), journal.frames.size()) << bytes[7];
        for (size_t i = 0; i < journal.frames.size(); ++i)
            EXPECT_TRUE(sameFrame(loaded.frames[i], journal.frames[i])) << bytes[7] << " frame " << i;
    }
}

// The replay tool's road: a journal from disk run through the game's main. Mouse counts at the ends of the
// 32-bit range reach the pointer without overflow (the sanitizer build stops on any) and stay in bounds.
TEST(JournalFile, ExtremeMouseMovesReplayToTheEndWithThePointerInItsRectangle) {
    JournalBuilder j;
    // The moves are the 32-bit extremes, in opposite directions from frame to frame, so the
    // pointer reaches each edge of its rectangle.
    j.frames(1).moveMouse(INT32_MIN, INT32_MAX).frames(1).moveMouse(INT32_MAX, INT32_MIN).frames(1);
    j.moveMouse(INT32_MIN, INT32_MIN).frames(1);
    const std::string path = tempPath("extreme.journal");
    ASSERT_TRUE(saveJournal(j.journal(), path));
    Journal loaded;
    ASSERT_TRUE(loadJournal(&loaded, path));
    // The raw count is kept as recorded; the clamping happens only in the game.
    ASSERT_EQ(loaded.frames[1].mouse.dx, INT32_MIN);
    std::vector<std::pair<int32_t, int32_t>> pointer;
    // The pointer is sampled at each buffer swap, one entry per frame.
    scriptOnSwap([&](int) { pointer.emplace_back(inputDevices.pointerX, inputDevices.pointerY); });
    GameRun run = runGame(loaded);
    scriptOnSwap(nullptr);
    EXPECT_EQ(run.exitCode, 0);
    // No input leaves the menu, so the state before each of the four frames is MENU.
    EXPECT_EQ(run.statesBeforeFrame, (std::vector<int32_t>{MENU, MENU, MENU, MENU}));
    // The start-up rectangle is 0..1014 by 0..763; a bound reached from above stops one short of it.
    EXPECT_EQ(pointer, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 762}, {1013, 0}, {0, 0}}));
}

// A journal names the platform that recorded it, whole or written as the run went; one that names none
// is written as before the name was kept, and reads as "unknown".
TEST(JournalFile, ThePlatformThatRecordedIsKept) {
    // Each case writes the journal whole or streamed and expects a given format digit: a named
    // platform gives 7 or 8, no platform gives 5 or 6.
    JournalBuilder j(2000, 16);
    j.hold(SCAN_W).type("k").frames(3);
    const std::string path = tempPath("platform.journal");
    const struct {
        const char* platform;
        bool streamed;
        char format;
        const char* loaded;
    } cases[] = {
        {"windows", false, '7', "windows"},
        {"web", true, '8', "web"},
        {UNKNOWN_PLATFORM, false, '5', "unknown"},
        {UNKNOWN_PLATFORM, true, '6', "unknown"},
    };
    for (const auto& c : cases) {
        Journal journal = j.journal();
        journal.bindings = "accelerate = Q\n";
        journal.platform = c.platform;
        if (c.streamed) {
            JournalWriter writer;
            // The writer is opened with a zero pointer start; sameFrame does not compare the
            // pointer's start, so this does not matter to the check.
            ASSERT_TRUE(writer.open(path, 0, 0, journal.bindings, c.platform));
            for (const JournalFrame& frame : journal.frames) ASSERT_TRUE(writer.write(frame));
            ASSERT_TRUE(writer.close());
        } else {
            ASSERT_TRUE(saveJournal(journal, path));
        }
        std::ifstream in(path, std::ios::binary);
        // The magic's eighth byte is the format digit that each case expects.
        char magic[8] = {};
        in.read(magic, 8);
        in.close();
        EXPECT_EQ(magic[7], c.format) << c.platform;
        Journal loaded;
        ASSERT_TRUE(loadJournal(&loaded, path)) << c.platform;
        // A journal written with UNKNOWN_PLATFORM reads back with the name "unknown".
        EXPECT_EQ(loaded.platform, c.loaded);
        EXPECT_EQ(loaded.bindings, journal.bindings) << c.platform;
        ASSERT_EQ(loaded.frames.size(), journal.frames.size()) << c.platform;
        for (size_t i = 0; i < journal.frames.size(); ++i)
            EXPECT_TRUE(sameFrame(loaded.frames[i], journal.frames[i])) << c.platform << " frame " << i;
    }
}
