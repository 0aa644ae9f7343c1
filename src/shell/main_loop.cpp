// The program's loop: one event or one frame per pass, and the window procedure.
#include <GL/gl.h>

#include "audio/sound_system.h"
#include "input/input_devices.h"
#include "race/race_frame.h"
#include "screens/menu_screens.h"
#include "screens/name_entry.h"
#include "shell/game_state.h"
#include "shell/gl_window.h"
#include "shell/player_controls.h"
#include "shell/startup.h"

int32_t gameState = MENU;
uint8_t nameEntryActive = 0;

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
            break;
        default:
            break;
    }
}

void runFrame() {
    inputDevices.update();
    serviceSettingsKeys();
    glFinish();
    glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
    glWindow.clear(false, true);
    soundSystem.serviceFrame();
    switch (gameState) {
        case MENU:
            nameEntryActive = 0;
            runMenuFrame();
            break;
        case NEW_RACE:
            resetRace();
            gameState = RACING;
            break;
        case PAUSED:
            runPauseFrame();
            break;
        case RACING:
            runRaceFrame();
            break;
        case RACE_END:
            decideRace();
            break;
        case GAME_OVER:
            runGameOverFrame();
            break;
        case NAME_ENTRY:
            runNameEntryFrame();
            break;
        case BACK_TO_MENU:
            nameEntryActive = 0;
            resetRace();
            gameState = MENU;
            break;
        case SAVE_SCORE:
            saveScoreStep();
            break;
        default:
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
    glWindow.destroy();
    return 0;
}
