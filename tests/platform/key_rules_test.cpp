// The keyboard's rules, once for every backend: what the keys a system reports become as the game's events
// and snapshots.
#include "platform/common/key_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/system_input.h"

namespace {

constexpr int SCAN_LEFT_ALT = 56;
constexpr int SCAN_C = 46;
constexpr int SCAN_W = 17;

// One report of a backend, between two snapshots.
struct Raw {
    // Each kind picks one call in the loop below: the four down kinds go to keyDownRule, with the
    // Alt flag set by the ALT kinds and the repeat flag by the REPEAT kinds; UP goes to keyUpRule;
    // LOST goes to forgetKeys, which takes no scan.
    enum Kind { DOWN, REPEAT, ALT_DOWN, ALT_REPEAT, UP, LOST } kind;
    int scan;
};

// The events as text: "T" the window toggle, "K8" a key-down event for 8, "C13" a typed 13.
std::string describe(const KeyEvents& made) {
    std::string out;
    // Events are joined by single spaces, so an empty KeyEvents gives "" and adds nothing to a
    // case's text.
    for (int32_t i = 0; i < made.count; ++i) {
        const WindowEvent& e = made.events[i];
        if (!out.empty()) out += ' ';
        switch (e.type) {
            case WINDOW_EVENT_TOGGLE_FULL_SCREEN:
                out += "T";
                break;
            case WINDOW_EVENT_KEY_DOWN:
                out += "K" + std::to_string(e.key);
                break;
            case WINDOW_EVENT_CHAR:
                out += "C" + std::to_string(e.key);
                break;
            // An unexpected event type still prints, as "?", so it fails the comparison instead of
            // vanishing.
            default:
                out += "?";
                break;
        }
    }
    return out;
}

// Returns the indices whose high bit is set, in ascending order, so the expected lists follow scan
// order: the Enter, Escape and Tab case expects Escape, Tab, Enter, not the order pressed.
std::vector<int> downIn(const uint8_t state[KEYBOARD_SNAPSHOT_SIZE]) {
    std::vector<int> down;
    for (int i = 0; i < KEYBOARD_SNAPSHOT_SIZE; ++i)
        if (state[i] & 0x80) down.push_back(i);
    return down;
}

}  // namespace

TEST(KeyRules, TurnWhatABackendReportsIntoTheGamesEventsAndSnapshots) {
    struct Case {
        const char* name;
        std::vector<Raw> raw;   // reported before the snapshot
        std::vector<int> held;  // down in the system's own snapshot, then and at the next one
        std::string events;
        std::vector<int> down;      // in the game's snapshot
        std::vector<int> downNext;  // in the next one, with nothing more reported
    };
    // Worked example: a Backspace DOWN then REPEAT each give "K8 C8", so the case expects "K8 C8
    // K8 C8". A tapped C with nothing held shows in the first snapshot only.
    const Case cases[] = {
        {"F11 toggles the window once",
         {{Raw::DOWN, SCAN_F11}, {Raw::REPEAT, SCAN_F11}},
         {SCAN_F11},
         "T",
         {SCAN_F11},
         {SCAN_F11}},
        {"Alt+Enter toggles, and its Enter is the window's until let go",
         {{Raw::ALT_DOWN, SCAN_LEFT_ALT}, {Raw::ALT_DOWN, SCAN_ENTER}, {Raw::ALT_REPEAT, SCAN_ENTER}},
         {SCAN_LEFT_ALT, SCAN_ENTER},
         "T",
         {SCAN_LEFT_ALT},
         {SCAN_LEFT_ALT}},
        {"Alt with the keypad's Enter too",
         {{Raw::ALT_DOWN, SCAN_KEYPAD_ENTER}},
         {SCAN_KEYPAD_ENTER},
         "T",
         {},
         {}},
        {"an Enter let go after the chord is the game's again",
         {{Raw::ALT_DOWN, SCAN_ENTER}, {Raw::UP, SCAN_ENTER}, {Raw::DOWN, SCAN_ENTER}},
         {SCAN_ENTER},
         "T C13",
         {SCAN_ENTER},
         {SCAN_ENTER}},
        {"Backspace edits the name on every repeat",
         {{Raw::DOWN, SCAN_BACKSPACE}, {Raw::REPEAT, SCAN_BACKSPACE}},
         {SCAN_BACKSPACE},
         "K8 C8 K8 C8",
         {SCAN_BACKSPACE},
         {SCAN_BACKSPACE}},
        {"Enter, Escape and Tab type their control characters",
         {{Raw::DOWN, SCAN_ENTER}, {Raw::DOWN, SCAN_ESCAPE}, {Raw::DOWN, SCAN_TAB}},
         {SCAN_ENTER, SCAN_ESCAPE, SCAN_TAB},
         "C13 C27 C9",
         {SCAN_ESCAPE, SCAN_TAB, SCAN_ENTER},
         {SCAN_ESCAPE, SCAN_TAB, SCAN_ENTER}},
        {"a key tapped between two snapshots shows once",
         {{Raw::DOWN, SCAN_C}, {Raw::UP, SCAN_C}},
         {},
         "",
         {SCAN_C},
         {}},
        {"a tapped Backspace too",
         {{Raw::DOWN, SCAN_BACKSPACE}, {Raw::UP, SCAN_BACKSPACE}},
         {},
         "K8 C8",
         {SCAN_BACKSPACE},
         {}},
        {"a key held shows as the system says", {}, {SCAN_W}, "", {SCAN_W}, {SCAN_W}},
        {"a repeat is no new press", {{Raw::REPEAT, SCAN_C}}, {}, "", {}, {}},
        {"the keys taken away forget the tap",
         {{Raw::DOWN, SCAN_C}, {Raw::UP, SCAN_C}, {Raw::LOST, 0}},
         {},
         "",
         {},
         {}},
        {"the keys taken away forget the chord",
         {{Raw::ALT_DOWN, SCAN_ENTER}, {Raw::LOST, 0}},
         {SCAN_ENTER},
         "T",
         {SCAN_ENTER},
         {SCAN_ENTER}},
        {"a key the game does not number makes nothing", {{Raw::DOWN, 0}, {Raw::UP, 0}}, {}, "", {}, {}},
    };
    for (const Case& c : cases) {
        // Each case gets fresh rules, so no tap or chord carries over from the case before.
        KeyRules rules;
        std::string events;
        for (const Raw& r : c.raw) {
            // UP and LOST leave this as built, and the expected strings rely on that adding no
            // event.
            KeyEvents made;
            switch (r.kind) {
                case Raw::DOWN:
                case Raw::REPEAT:
                case Raw::ALT_DOWN:
                case Raw::ALT_REPEAT:
                    made = keyDownRule(rules, r.scan, r.kind == Raw::ALT_DOWN || r.kind == Raw::ALT_REPEAT,
                                       r.kind == Raw::REPEAT || r.kind == Raw::ALT_REPEAT);
                    break;
                case Raw::UP:
                    keyUpRule(rules, r.scan);
                    break;
                case Raw::LOST:
                    forgetKeys(rules);
                    break;
            }
            const std::string text = describe(made);
            // Empty results are skipped so that the joined text keeps single spaces.
            if (!text.empty()) events += (events.empty() ? "" : " ") + text;
        }
        EXPECT_EQ(events, c.events) << c.name;
        // Two snapshots in a row, with the same held keys and nothing reported between them. The
        // first shows taps and chords, the second only what lasts.
        for (const std::vector<int>* expected : {&c.down, &c.downNext}) {
            // The state is rebuilt from the held keys before each call, because snapshotRule
            // rewrites it in place.
            uint8_t state[KEYBOARD_SNAPSHOT_SIZE] = {};
            for (int scan : c.held) state[scan] = 0x80;
            snapshotRule(rules, state);
            EXPECT_EQ(downIn(state), *expected) << c.name << (expected == &c.down ? "" : ", next snapshot");
        }
    }
}

// The event layer holds the rules for every backend: a backend's report reaches the game's queue and the
// keyboard snapshot it reads (the scripted backend's own snapshot is all keys up here).
TEST(KeyRules, TheEventLayerAppliesThemToTheKeysABackendReports) {
    // Resets the shared event layer, so nothing queued by an earlier test can reach this one.
    resetEventLayer("");
    keyWentDown(SCAN_F11, false, false);
    keyWentDown(SCAN_C, false, false);
    keyWentUp(SCAN_C);
    // A key that went down and up before any snapshot counts as tapped until the keyboard is read.
    EXPECT_TRUE(keyTapped(SCAN_C));
    WindowEvent event = {};
    // Only F11 queues an event: the toggle. The tapped C makes none.
    ASSERT_TRUE(eventQueued());
    ASSERT_TRUE(platformPollEvent(&event));
    EXPECT_EQ(event.type, WINDOW_EVENT_TOGGLE_FULL_SCREEN);
    EXPECT_FALSE(eventQueued());
    uint8_t state[KEYBOARD_SNAPSHOT_SIZE] = {};
    // F11 shows even though it was never let go, because the rules add it to the system's own
    // snapshot, which has every key up.
    ASSERT_TRUE(platformReadKeyboard(state));
    EXPECT_EQ(downIn(state), (std::vector<int>{SCAN_C, SCAN_F11}));
    // F11 is gone from this second read as well, since the scripted system snapshot holds no key.
    ASSERT_TRUE(platformReadKeyboard(state));
    EXPECT_EQ(downIn(state), std::vector<int>{}) << "the taps are spent";
    // Reading the keyboard used up the tap.
    EXPECT_FALSE(keyTapped(SCAN_C));
}
