// Each screen frame returns what the player chose in it, built from its key test and its buttons; it sets
// no game state and posts nothing, the shell does.
#include <gtest/gtest.h>

#include "platform/common/system_input.h"
#include "platform/script.h"
#include "render/render.h"
#include "screens/menu_screens.h"
#include "screens/name_entry.h"
#include "screens/pointer.h"
#include "shell/game_state.h"

// Each case calls one screen's frame function directly, without the game loop, on a fresh
// FrameRecord whose controls carry only the click, the screen's key and the pointer.
TEST(ScreenRequests, EachScreenReturnsWhatThePlayerChose) {
    ASSERT_TRUE(scriptEnsureGl(1024, 768));
    renderSetWindowSize(1024, 768);
    // The event layer is reset before the cases, so the eventQueued check below concerns only what
    // these frames post.
    resetEventLayer("");
    enum Screen { MENU_SCREEN, PAUSE_SCREEN, GAME_OVER_SCREEN, NAME_SCREEN };
    struct Case {
        const char* name;
        Screen screen;
        int x, y;    // the pointer, where the cursor was drawn last
        bool click;  // the click held
        // The key is routed to confirm on the menu and to back on the other screens.
        bool key;    // the screen's key: confirm in the menu, back elsewhere
        StateRequest state;
        bool quit;
    };
    const Case cases[] = {
        {"menu, New Game", MENU_SCREEN, 800, 200, true, false, REQUEST_NEW_RACE, false},
        {"menu, confirm", MENU_SCREEN, 0, 0, false, true, REQUEST_NEW_RACE, false},
        {"menu, Exit", MENU_SCREEN, 800, 480, true, false, REQUEST_NONE, true},
        {"menu, confirm and Exit: both stand", MENU_SCREEN, 800, 480, true, true, REQUEST_NEW_RACE, true},
        {"menu, over Exit without a click", MENU_SCREEN, 800, 480, false, false, REQUEST_NONE, false},
        {"menu, Credits changes the panel only", MENU_SCREEN, 800, 270, true, false, REQUEST_NONE, false},
        {"pause, back", PAUSE_SCREEN, 0, 0, false, true, REQUEST_RESUME, false},
        {"pause, Resume", PAUSE_SCREEN, 530, 270, true, false, REQUEST_RESUME, false},
        {"pause, Back Menu judges the race", PAUSE_SCREEN, 530, 350, true, false, REQUEST_END_RACE, false},
        {"pause, back then Back Menu: the later stands", PAUSE_SCREEN, 530, 350, true, true, REQUEST_END_RACE,
         false},
        {"pause, Exit", PAUSE_SCREEN, 530, 430, true, false, REQUEST_NONE, true},
        {"game over, back", GAME_OVER_SCREEN, 0, 0, false, true, REQUEST_TO_MENU, false},
        {"game over, Back Menu", GAME_OVER_SCREEN, 530, 450, true, false, REQUEST_TO_MENU, false},
        {"game over, Exit", GAME_OVER_SCREEN, 530, 510, true, false, REQUEST_NONE, true},
        {"name entry, OK", NAME_SCREEN, 800, 670, true, false, REQUEST_SAVE_SCORE, false},
        {"name entry, back has no way out", NAME_SCREEN, 0, 0, false, true, REQUEST_NONE, false},
    };
    // Before each case the panel goes back to info and the state to RACING, a state none of these
    // screens owns, so any write by a frame shows in the state check.
    for (const Case& c : cases) {
        menuPanel = MENU_PANEL_INFO;
        gameState = RACING;
        // The buttons test screenPointer, where the cursor was last drawn, so it is set to the
        // same place as the controls' pointer.
        screenPointer = {c.x, c.y};
        FrameRecord frame;
        frame.width = 1024;
        frame.height = 768;
        frame.controls.click = c.click;
        frame.controls.confirm = c.screen == MENU_SCREEN && c.key;
        frame.controls.back = c.screen != MENU_SCREEN && c.key;
        frame.controls.pointerX = c.x;
        frame.controls.pointerY = c.y;
        // Every Screen value has a branch below, so request is always assigned before it is
        // checked.
        ScreenRequest request;
        switch (c.screen) {
            case MENU_SCREEN:
                request = runMenuFrame(raceWorld, frame);
                break;
            case PAUSE_SCREEN:
                request = runPauseFrame(frame);
                break;
            case GAME_OVER_SCREEN:
                request = runGameOverFrame(raceWorld, frame);
                break;
            case NAME_SCREEN:
                request = runNameEntryFrame(raceWorld, frame);
                break;
        }
        EXPECT_EQ(request.state, c.state) << c.name;
        EXPECT_EQ(request.quit, c.quit) << c.name;
        EXPECT_EQ(gameState, RACING) << c.name << ": the shell alone sets the state";
        EXPECT_FALSE(eventQueued()) << c.name << ": the shell alone posts the quit";
    }
    // The menu's panel buttons act on the menu itself.
    screenPointer = {800, 270};
    // Only the height and the click are set, and the pointer lies on "Credits". The click switches
    // the panel, and the request handed in stays at REQUEST_NONE.
    FrameRecord frame;
    frame.height = 768;
    frame.controls.click = true;
    ScreenRequest request;
    drawMenuPanel(frame, request);
    EXPECT_EQ(menuPanel, MENU_PANEL_CREDITS);
    EXPECT_EQ(request.state, REQUEST_NONE);
}
