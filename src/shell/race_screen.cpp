// The race frame: drawing and simulation steps interleaved in their fixed order, and the new-race reset.
#include "shell/race_screen.h"

#include "audio/sound_system.h"
#include "platform/gl_window.h"
#include "race/bearing.h"
#include "race/checkpoints.h"
#include "race/cues.h"
#include "race/mines.h"
#include "race/opponents.h"
#include "race/race_clock.h"
#include "race/taxi.h"
#include "render/render.h"
#include "scene/camera.h"
#include "scene/scene_draw.h"
#include "screens/hud.h"
#include "shell/game_state.h"

namespace {

// The sounds of one race frame's steps; filled by the mine and checkpoint steps, played and emptied right
// after each of them.
CueQueue frameCues;

}  // namespace

void playCues(CueQueue& cues) {
    for (int32_t i = 0; i < cues.count; ++i) {
        switch (cues.cues[i]) {
            case CUE_SWISH:
                soundSystem.playSwish();
                break;
            case CUE_BOING:
                soundSystem.playBoing();
                break;
        }
    }
    cues.clear();
}

void runRaceFrame(const Controls& controls) {
    // Every step of the frame uses the same time step, the one the last shown picture measured.
    const float dt = glWindow.clock.frameTime;

    if (controls.pause) gameState = PAUSED;
    updateView(controls);
    // Slow motion follows the key from this frame on: the race clock below already counts slowly, the
    // time step from the next shown picture on.
    glWindow.clock.slowMotion = controls.slowMotion ? 1 : 0;
    camera.update();
    camera.apply();

    drawTown();
    // The mines are drawn before the hit test moves the ones that were touched.
    for (Mine& mine : mines) {
        spinMine(mine, dt);
        drawMine(mine, MINE_GROUND_OFFSET);
    }
    checkMineHits(frameCues);
    playCues(frameCues);
    enableColourMaterial();

    // Time up comes after the pause test, so it wins when both happen in one frame.
    tickRaceClock(glWindow.clock.slowMotion != 0);
    if (raceClock.remaining < 0.0f) {
        raceClock.remaining = 0.0f;
        gameState = RACE_END;
    } else if (raceClock.remaining == 0.0f) {
        gameState = RACE_END;
    }

    stepCheckpoints(frameCues);
    playCues(frameCues);
    const CheckpointPoint& point = activeCheckpoint();
    spinMarker(dt);
    drawCheckpointMarker(markerSpin, point.x, point.y, point.z);
    // The arrow's bearing is worked out before the opponents step: it becomes the shared last bearing that
    // an opponent level with the checkpoint falls back on.
    const float arrowBearing = bearingTo(point.x, point.z, playerTaxi.x, playerTaxi.z);
    drawGuideArrow(playerTaxi, arrowBearing);

    // Each car is drawn with the state of its previous step, then moved; the opponents after the player,
    // so their pushes act on a player who has already moved this frame.
    drawTaxi(playerTaxi, PLAYER_BODY_TEXTURE);
    stepPlayerTaxi(playerTaxi, controls, dt);
    drawOpponents();
    for (int32_t i = 0; i < opponentTable.count; ++i) stepOpponent(i, dt);

    drawSpeedometer(speedometerValue);
    renderOverlay(true);
    drawRaceHud();
    renderOverlay(false);
}

void resetRace() {
    resetRaceClock();
    setupTaxi(playerTaxi);
    setupOpponents();
    checkpointTracker.playerWins = 1;
    scatterMines();
    viewTarget = 0;
}
