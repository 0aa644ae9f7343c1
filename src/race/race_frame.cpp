// Placeholder race frame until the race simulation lands: Escape pauses, nothing moves.
#include "race/race_frame.h"

#include "input/input_devices.h"
#include "shell/game_state.h"
#include "shell/gl_window.h"

void runRaceFrame() {
    if (inputDevices.keyState(KEY_ESCAPE) == KEY_STATE_RELEASED) gameState = PAUSED;
    glWindow.overlayMode(1);
    glWindow.overlayMode(0);
    glWindow.swap();
}

void resetRace() {}
