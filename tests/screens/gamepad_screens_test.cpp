// The screens with a gamepad and with focus changes: Start through the menu, the race and the pause
// screen; the right stick and A on a menu button; a race that pauses when the window loses focus.
#include <gtest/gtest.h>

#include "input/input_devices.h"
#include "screens/menu_screens.h"
#include "screens/screen_run.h"

TEST(GamepadScreens, StartBeginsARacePausesItAndResumesIt) {
    JournalBuilder j;
    j.gamepad(true).frames(2);
    j.holdPad(GAMEPAD_START).frames(2).liftPad(GAMEPAD_START).frames(4);  // the menu: Enter
    const int racing = j.frameCount() - 1;
    j.holdPad(GAMEPAD_START).frames(1).liftPad(GAMEPAD_START).frames(3);  // the race: Escape
    const int paused = j.frameCount() - 1;
    j.holdPad(GAMEPAD_START).frames(1).liftPad(GAMEPAD_START).frames(3);  // the pause screen: Escape
    ScreenRun r = runScreens(j, {});
    EXPECT_EQ(withoutRepeats(r.statesBeforeFrame),
              (std::vector<int32_t>{MENU, NEW_RACE, RACING, PAUSED, RACING}));
    EXPECT_EQ(r.statesBeforeFrame[size_t(racing)], RACING);
    EXPECT_EQ(r.statesBeforeFrame[size_t(paused)], PAUSED);
}

TEST(GamepadScreens, RightStickCarriesThePointerToAButtonAndAClicksIt) {
    JournalBuilder j;
    // Full over, 20 ms frames: 14 pixels a frame after the first, from the start at (0, 0).
    j.gamepad(true).padAxis(GAMEPAD_RIGHT_X, 32767).frames(58);
    j.padAxis(GAMEPAD_RIGHT_X, 0).padAxis(GAMEPAD_RIGHT_Y, 32767).frames(19);
    j.padAxis(GAMEPAD_RIGHT_Y, 0).frames(2);
    const int over = j.frameCount() - 1;
    j.holdPad(GAMEPAD_A).frames(1).liftPad(GAMEPAD_A).frames(2);
    int32_t panelWhenOver = -1, x = -1, y = -1;
    runScreens(j, {}, [&](int frame) {
        if (frame == over) {
            panelWhenOver = menuPanel;
            inputDevices.mousePosition(&x, &y);
        }
    });
    EXPECT_EQ(x, 798);  // inside "Credits", 710..910 by 250..300
    EXPECT_EQ(y, 266);
    EXPECT_EQ(panelWhenOver, MENU_PANEL_INFO);
    EXPECT_EQ(menuPanel, MENU_PANEL_CREDITS);
    EXPECT_EQ(gameState, MENU);  // A is also the accelerator, which the menu does not read
}

TEST(FocusScreens, LosingFocusPausesARaceAndNothingElse) {
    // The menu, a race, and the pause screen, each losing the focus and getting it back.
    JournalBuilder j;
    j.frames(2).focusEvent(false).frames(2).focusEvent(true).frames(2);
    const int menuAfter = j.frameCount() - 1;
    j.tap(SCAN_ENTER).frames(5).focusEvent(false).frames(1);
    const int raceLost = j.frameCount() - 1;
    j.frames(2).focusEvent(true).frames(3);
    const int raceBack = j.frameCount() - 1;
    j.focusEvent(false).frames(2).focusEvent(true).frames(2);
    const int pauseBack = j.frameCount() - 1;
    j.tap(SCAN_ESCAPE).frames(2);
    ScreenRun r = runScreens(j, {});
    EXPECT_EQ(r.statesBeforeFrame[size_t(menuAfter)], MENU);
    // The frame after the event runs the pause screen, as the frame after a released Escape does.
    EXPECT_EQ(r.statesBeforeFrame[size_t(raceLost)], PAUSED);
    EXPECT_EQ(r.statesBeforeFrame[size_t(raceBack)], PAUSED);  // focus back does not resume
    EXPECT_EQ(r.statesBeforeFrame[size_t(pauseBack)], PAUSED);
    EXPECT_EQ(withoutRepeats(r.statesBeforeFrame),
              (std::vector<int32_t>{MENU, NEW_RACE, RACING, PAUSED, RACING}));
}
