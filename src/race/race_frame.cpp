// The race frame: drawing and simulation steps interleaved in their fixed order, and the new-race reset.
#include "race/race_frame.h"

#include "input/input_devices.h"
#include "race/checkpoints.h"
#include "race/mines.h"
#include "race/opponents.h"
#include "race/race_clock.h"
#include "race/taxi.h"
#include "scene/bearing.h"
#include "scene/camera.h"
#include "scene/scene_draw.h"
#include "screens/hud.h"
#include "shell/game_state.h"
#include "shell/gl_window.h"

void runRaceFrame() {
    // Every step of the frame uses the same time step, the one the last swap measured.
    const float dt = glWindow.clock.frameTime;

    if (inputDevices.keyState(KEY_ESCAPE) == KEY_STATE_RELEASED) gameState = PAUSED;
    updateView();
    camera.update();
    camera.apply();

    drawTown();
    for (Mine& mine : mines) {
        spinMine(mine, dt);
        drawMine(mine, MINE_GROUND_OFFSET);
    }
    checkMineHits();
    enableColourMaterial();

    // Time up comes after the Escape test, so it wins when both happen in one frame.
    tickRaceClock(glWindow.clock.slowMotion != 0);
    if (raceClock.remaining < 0.0f) {
        raceClock.remaining = 0.0f;
        gameState = RACE_END;
    } else if (raceClock.remaining == 0.0f) {
        gameState = RACE_END;
    }

    stepCheckpoints();
    const CheckpointPoint& point = activeCheckpoint();
    spinMarker(dt);
    drawCheckpointMarker(markerSpin, point.x, point.y, point.z);
    // The arrow's bearing is the shared last result the opponents may fall back on.
    drawGuideArrow(playerTaxi, bearingTo(point.x, point.z, playerTaxi.x, playerTaxi.z));

    // Cars are drawn with the state of the previous step, then moved.
    drawTaxi(playerTaxi, PLAYER_BODY_TEXTURE);
    stepPlayerTaxi(playerTaxi, dt);
    drawOpponents();
    for (int32_t i = 0; i < opponentTable.count; ++i) stepOpponent(i, dt);

    drawSpeedometer(speedometerValue);
    glWindow.overlayMode(1);
    drawHud();
    glWindow.overlayMode(0);
    glWindow.swap();
}

void resetRace() {
    resetRaceClock();
    setupTaxi(playerTaxi);
    setupOpponents();
    checkpointTracker.playerWins = 1;
    scatterMines();
    viewTarget = 0;
}
