// The game-state machine: the nine states, the current one, and the steps the loop runs each pass.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "race/race_world.h"

enum GameState : int32_t {
    MENU = 1,
    NEW_RACE = 2,
    PAUSED = 3,
    RACING = 4,
    RACE_END = 5,
    GAME_OVER = 6,
    NAME_ENTRY = 7,
    BACK_TO_MENU = 8,
    SAVE_SCORE = 9,
};

// The current state: MENU at load; written only in shell/, by the dispatch (from the screens' requests),
// the race frame and the one-step states.
extern GameState gameState;
// 1 while typed characters go to the name editor; set by every NAME_ENTRY frame, cleared by
// start-up and by every MENU, BACK_TO_MENU and SAVE_SCORE frame.
extern uint8_t nameEntryActive;
// The one race the game runs: set up by start-up, reset by every NEW_RACE and BACK_TO_MENU frame; written
// only by the race frame, read by the screens that show it.
extern RaceWorld raceWorld;

// What a host calls: start-up once (false when the window cannot be had; nothing else may be called
// then), one frame per call until it returns false (the game quits), and shut-down once after that.
bool gameStartUp();
// One pass: every waiting platform event through the window procedure, then one runFrame. False, before
// the frame, when the quit request comes.
bool gameFrame();
void gameShutDown();
// The desktop host: start-up, gameFrame until the game quits, shut-down. Returns 0.
int gameMain();
// One pass of the game's window procedure over one event.
void windowProc(const WindowEvent& event);
// One game frame: sample input, clear, service sound, dispatch on gameState, show the picture of a
// drawing state.
void runFrame();
// Judges a finished race into NAME_ENTRY or GAME_OVER.
void decideRace(RaceWorld& world);
// Stores the entered name as the high score and heads back to the menu.
void saveScoreStep();
