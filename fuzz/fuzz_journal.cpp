// Fuzz target for journal files: load, save, load again; the second load gives what the first did. The
// bindings a file carries make a table that, written as text, reads back to itself.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "input/bindings.h"
#include "platform/journal.h"

namespace {

// Compares only type, width, height and key, so these are the event fields a save and load must
// carry unchanged; any other field of WindowEvent is not checked here.
bool sameEvent(const WindowEvent& a, const WindowEvent& b) {
    return a.type == b.type && a.width == b.width && a.height == b.height && a.key == b.key;
}

// Checks the event counts first, so the loop that follows never indexes past the shorter list; the
// fixed input arrays are then compared byte for byte and the scalar fields one by one.
bool sameFrame(const JournalFrame& a, const JournalFrame& b) {
    if (a.events.size() != b.events.size()) return false;
    for (size_t i = 0; i < a.events.size(); ++i)
        if (!sameEvent(a.events[i], b.events[i])) return false;
    return std::memcmp(a.keyboard, b.keyboard, sizeof a.keyboard) == 0 && a.mouse.dx == b.mouse.dx &&
           a.mouse.dy == b.mouse.dy && a.mouse.dz == b.mouse.dz &&
           std::memcmp(a.mouse.buttons, b.mouse.buttons, sizeof a.mouse.buttons) == 0 &&
           std::memcmp(a.joystick.buttons, b.joystick.buttons, sizeof a.joystick.buttons) == 0 &&
           a.joystickPlugged == b.joystickPlugged && a.gamepadPlugged == b.gamepadPlugged &&
           std::memcmp(a.gamepad.buttons, b.gamepad.buttons, sizeof a.gamepad.buttons) == 0 &&
           std::memcmp(a.gamepad.axes, b.gamepad.axes, sizeof a.gamepad.axes) == 0 &&
           a.focused == b.focused && a.clockMs == b.clockMs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    removeScratchAtExit();
    const std::string path = writeScratch(data, size);
    // The save goes to its own path beside the scratch file, so the file the first load read is
    // not overwritten before the comparison.
    const std::string saved = path + ".jrn";

    Journal first;
    if (!loadJournal(&first, path)) {
        FUZZ_CHECK(first.frames.empty());  // a refused file leaves the journal as it was
        return 0;
    }
    // Every event a loaded file yields must have a type between WINDOW_EVENT_QUIT and
    // WINDOW_EVENT_FOCUS_GAINED inclusive, whatever type bytes the input held.
    for (const JournalFrame& frame : first.frames)
        for (const WindowEvent& e : frame.events)
            FUZZ_CHECK(e.type >= WINDOW_EVENT_QUIT && e.type <= WINDOW_EVENT_FOCUS_GAINED);

    // Any journal that loaded must also save and load again; the saved copy is removed straight
    // after the second load so it never collects between inputs.
    FUZZ_CHECK(saveJournal(first, saved));
    Journal second;
    FUZZ_CHECK(loadJournal(&second, saved));
    std::remove(saved.c_str());
    FUZZ_CHECK(second.pointerStartX == first.pointerStartX && second.pointerStartY == first.pointerStartY);
    FUZZ_CHECK(second.bindings == first.bindings);

    // The file's binding text is read with no problem list, so faulty lines are dropped silently;
    // the table built from it, written as text and read again, must then raise no problem and give
    // each action the same count and the same codes in the same order.
    const Bindings table = readBindingText(first.bindings, nullptr);
    std::vector<BindingProblem> problems;
    const Bindings again = readBindingText(bindingText(table), &problems);
    FUZZ_CHECK(problems.empty());
    for (int a = 0; a < ACTION_COUNT; ++a) {
        FUZZ_CHECK(again.actions[a].count == table.actions[a].count);
        for (int i = 0; i < table.actions[a].count; ++i)
            FUZZ_CHECK(again.actions[a].codes[i] == table.actions[a].codes[i]);
    }
    // Frames are compared last, after the pointer start, bindings and round trip have all passed.
    FUZZ_CHECK(second.frames.size() == first.frames.size());
    for (size_t i = 0; i < first.frames.size(); ++i) FUZZ_CHECK(sameFrame(first.frames[i], second.frames[i]));
    return 0;
}
