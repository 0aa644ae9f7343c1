// The program's loop: one event or one frame per pass, and the window procedure.
#include <GL/gl.h>

#include "audio/sound_system.h"
#include "input/controls.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "screens/menu_screens.h"
#include "screens/name_entry.h"
#include "shell/game_state.h"
#include "shell/player_controls.h"
#include "shell/race_screen.h"
#include "shell/settings.h"
#include "shell/startup.h"

GameState gameState = MENU;
uint8_t nameEntryActive = 0;
// The focus went away between the choice of a new race and its start: the race starts paused.
static bool raceStartsPaused = false;

void windowProc(const WindowEvent& event) {
    switch (event.type) {
        case WINDOW_EVENT_CLOSE:
            platformPostQuit();
            break;
        case WINDOW_EVENT_SIZE:
            glWindow.resize(event.width, event.height);
            break;
        case WINDOW_EVENT_KEY_DOWN:
            if (event.key == 8 && nameEntryActive) nameEntry.backspace();
            break;
        case WINDOW_EVENT_CHAR:
            if (nameEntryActive) nameEntry.append(event.key);
            break;
        case WINDOW_EVENT_TOGGLE_FULL_SCREEN:
            toggleFullScreen();
            break;
        case WINDOW_EVENT_FOCUS_LOST:
            // A race left unseen would run on without its player: it pauses as the Escape key pauses it.
            if (gameState == RACING) gameState = PAUSED;
            if (gameState == NEW_RACE) raceStartsPaused = true;
            break;
        default:
            break;
    }
}

// The state a screen's choice leads to; a frame without a choice keeps the state it ran in.
static void follow(ScreenRequest request) {
    switch (request) {
        case REQUEST_NONE:
            break;
        case REQUEST_NEW_RACE:
            gameState = NEW_RACE;
            break;
        case REQUEST_END_RACE:
            gameState = RACE_END;
            break;
        case REQUEST_RESUME:
            gameState = RACING;
            break;
        case REQUEST_TO_MENU:
            gameState = BACK_TO_MENU;
            break;
        case REQUEST_SAVE_SCORE:
            gameState = SAVE_SCORE;
            break;
    }
}

void runFrame() {
    inputDevices.update();
    serviceSettingsKeys();
    // Every key state is sampled above and read here, once, into the frame's controls.
    const Controls controls = readControls(inputDevices);
    glFinish();
    glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
    glWindow.clear(false, true);
    soundSystem.serviceFrame(controls.horn);
    switch (gameState) {
        case MENU:
            nameEntryActive = 0;
            follow(runMenuFrame());
            break;
        case NEW_RACE:
            resetRace();
            gameState = raceStartsPaused ? PAUSED : RACING;
            raceStartsPaused = false;
            break;
        case PAUSED:
            follow(runPauseFrame());
            break;
        case RACING:
            runRaceFrame(controls);
            break;
        case RACE_END:
            decideRace();
            break;
        case GAME_OVER:
            follow(runGameOverFrame());
            break;
        case NAME_ENTRY:
            nameEntryActive = 1;
            follow(runNameEntryFrame());
            break;
        case BACK_TO_MENU:
            nameEntryActive = 0;
            resetRace();
            gameState = MENU;
            break;
        case SAVE_SCORE:
            saveScoreStep();
            break;
    }
}

int gameMain() {
    if (!startUp(1024, 768)) {
        glWindow.showWarning("Program acilamadi!");
        return 0;
    }
    for (;;) {
        WindowEvent event;
        if (platformPollEvent(&event)) {
            if (event.type == WINDOW_EVENT_QUIT) break;
            windowProc(event);
        } else {
            runFrame();
        }
    }
    finishPlayerSettings();
    glWindow.destroy();
    return 0;
}
