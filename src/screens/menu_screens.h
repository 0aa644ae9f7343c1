// The main menu over the orbiting town, and the pause and game-over screens.
#pragma once

#include <cstdint>

#include "race/race_world.h"
#include "screens/buttons.h"

// Which information panel the menu shows.
enum MenuPanel : int32_t {
    MENU_PANEL_HIGH_SCORE = 0,
    MENU_PANEL_CREDITS = 1,
    MENU_PANEL_INFO = 2,
};

// Which information panel the menu shows; 2 at load and at start-up, changed only by the menu's
// buttons, kept across races.
extern MenuPanel menuPanel;

// The game's long title and version, the menu's info line.
extern const char* const INFO_LINE;

// Each screen draws its frame and returns what the player chose in it; the shell shows the picture.
ScreenRequest runMenuFrame(const RaceWorld& world, const FrameRecord& frame);
ScreenRequest runPauseFrame(const FrameRecord& frame);
ScreenRequest runGameOverFrame(const RaceWorld& world, const FrameRecord& frame);
// The darkened panel, the chosen information panel, the five buttons and the cursor; the buttons pressed
// add to the menu frame's request.
void drawMenuPanel(const FrameRecord& frame, ScreenRequest& request);
// The credits, left-aligned at x, from y down.
void drawCreditsPanel(const FrameRecord& frame, float x, float y);
