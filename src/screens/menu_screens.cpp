// Placeholder screens until the menu lands: each keeps its key transitions and shows the clear colour.
#include "screens/menu_screens.h"

#include "input/input_devices.h"
#include "shell/game_state.h"
#include "shell/gl_window.h"

int32_t menuPanel = 2;

static void finishFrame() {
    glWindow.overlayMode(1);
    glWindow.overlayMode(0);
    glWindow.swap();
}

void runMenuFrame() {
    if (inputDevices.keyState(KEY_ENTER) == KEY_STATE_RELEASED) gameState = NEW_RACE;
    finishFrame();
}

void runPauseFrame() {
    if (inputDevices.keyState(KEY_ESCAPE) == KEY_STATE_RELEASED) gameState = RACING;
    finishFrame();
}

void runGameOverFrame() {
    if (inputDevices.keyState(KEY_ESCAPE) == KEY_STATE_RELEASED) gameState = BACK_TO_MENU;
    finishFrame();
}
