// The one button model of every screen, the multiplied background panel and the screens' text output.
#pragma once

#include <cstdint>

#include "assets/bitmap_font.h"
#include "input/frame_record.h"

constexpr float BUTTON_WIDTH = 200.0f;
constexpr float BUTTON_HEIGHT = 50.0f;
// The style of every screen text, and the HUD's large style.
constexpr TextStyle NORMAL_TEXT = 3;
constexpr TextStyle LARGE_TEXT = 1;

enum ButtonAction : int32_t {
    ACTION_START_RACE = 0,
    ACTION_SHOW_HIGH_SCORE = 1,
    ACTION_SHOW_CREDITS = 2,
    ACTION_SHOW_INFO = 3,
    ACTION_QUIT = 4,
    ACTION_END_RACE = 5,
    ACTION_RESUME = 6,
    ACTION_TO_MENU = 7,
    ACTION_SAVE = 8,
};

// The state a screen asks the shell to go to.
enum StateRequest : int32_t {
    REQUEST_NONE,        // stay in the current state
    REQUEST_NEW_RACE,    // confirm in the menu, "New Game"
    REQUEST_END_RACE,    // "Back Menu" on the pause screen: the race is judged
    REQUEST_RESUME,      // back or "Resume" on the pause screen
    REQUEST_TO_MENU,     // back or "Back Menu" on the game-over screen
    REQUEST_SAVE_SCORE,  // "OK" on the name-entry screen
};

// What the player chose in one screen frame, built by the frame and returned to the shell, which sets the
// next game state or posts the quit. The screen itself does neither.
struct ScreenRequest {
    StateRequest state = REQUEST_NONE;  // the last key test or button of the frame that asked stands
    bool quit = false;                  // an "Exit" button was pressed: the game ends after this frame
};

// What a pressed button does: adds its state or the quit to the frame's request, or changes the menu's panel.
void performAction(ButtonAction action, ScreenRequest& request);
// Draws a button lit or at rest and prints its label. True in every frame the pointer (as the last
// pointer drawing saw it) is strictly inside it with the controls' click on: the button is pressed.
bool drawButton(const FrameRecord& frame, const char* label, float x, float y);
// The panel texture multiplied into the picture behind it, over the rectangle at (x, y).
void drawPanel(const FrameRecord& frame, float x, float y, float width, float height);
// Prints one line literally at a screen position (left end, lower edge of the glyphs).
void printLine(const FrameRecord& frame, float x, float y, TextStyle style, const char* text);
