// The HUD's key help follows the binding table: the game's own keys give its quoted lines byte for byte, a
// rebinding names the keys in use in the same form.
#include "input/help_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/bindings.h"

TEST(HelpLines, NameTheKeysInUse) {
    struct Case {
        const char* keys;  // [keys] lines over the defaults
        const char* controls;
        const char* nextCar;
    };
    const Case cases[] = {
        {"", "C-Camera,K-Horn,L.CTRL-Slow motion", "V- Other Car view"},
        {"next_camera = B, PadY", "B-Camera,K-Horn,L.CTRL-Slow motion", "V- Other Car view"},
        {"horn = H", "C-Camera,H-Horn,L.CTRL-Slow motion", "V- Other Car view"},
        {"slow_motion = RightCtrl", "C-Camera,K-Horn,R.CTRL-Slow motion", "V- Other Car view"},
        {"next_car = N", "C-Camera,K-Horn,L.CTRL-Slow motion", "N- Other Car view"},
        // The first keyboard key of the list, wherever the pad's inputs stand in it.
        {"horn = PadLeftStick, F5, J", "C-Camera,F5-Horn,L.CTRL-Slow motion", "V- Other Car view"},
        {"slow_motion = LeftShift", "C-Camera,K-Horn,L.SHIFT-Slow motion", "V- Other Car view"},
        {"next_camera = Keypad5", "KEYPAD 5-Camera,K-Horn,L.CTRL-Slow motion", "V- Other Car view"},
        {"horn = Tab", "C-Camera,TAB-Horn,L.CTRL-Slow motion", "V- Other Car view"},
        // No keyboard key: the first other input, in capitals with its words apart.
        {"next_camera = PadY\nhorn = Joy3\nnext_car = PadRightShoulder, TouchHorn",
         "PAD Y-Camera,JOY 3-Horn,L.CTRL-Slow motion", "PAD RIGHT SHOULDER- Other Car view"},
        {"slow_motion = MouseRight", "C-Camera,K-Horn,MOUSE RIGHT-Slow motion", "V- Other Car view"},
        // Only a touch control: nothing the line could name.
        {"horn = TouchHorn\nnext_car = TouchNextCamera\nnext_camera = PadY",
         "PAD Y-Camera,L.CTRL-Slow motion", ""},
    };
    for (const Case& c : cases) {
        std::vector<BindingProblem> problems;
        const Bindings bindings = readBindingText(c.keys, &problems);
        EXPECT_TRUE(problems.empty()) << c.keys << ": " << (problems.empty() ? "" : problems[0].reason);
        const HelpLines lines = helpLines(bindings);
        EXPECT_EQ(std::string(lines.controls), c.controls) << c.keys;
        EXPECT_EQ(std::string(lines.nextCar), c.nextCar) << c.keys;
    }
}

// A frame record made without a binding table (the drawing tests' own) carries the game's own lines.
TEST(HelpLines, TheRecordsDefaultIsTheDefaultKeysLine) {
    const HelpLines made = helpLines(defaultBindings());
    const HelpLines kept;
    EXPECT_EQ(std::string(kept.controls), made.controls);
    EXPECT_EQ(std::string(kept.nextCar), made.nextCar);
}

TEST(HelpLines, AnActionWithoutInputsIsLeftOut) {
    Bindings bindings = defaultBindings();
    bindings.actions[ACT_NEXT_CAMERA].count = 0;
    bindings.actions[ACT_SLOW_MOTION].count = 0;
    const HelpLines lines = helpLines(bindings);
    EXPECT_EQ(std::string(lines.controls), "K-Horn");
}
