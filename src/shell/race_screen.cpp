// The race frame: drawing and simulation steps interleaved in their fixed order, and the new-race reset.
#include "shell/race_screen.h"

#include "audio/sound_system.h"
#include "platform/gl_window.h"
#include "race/bearing.h"
#include "race/cues.h"
#include "race/race_world.h"
#include "render/render.h"
#include "scene/camera.h"
#include "scene/scene_draw.h"
#include "screens/hud.h"
#include "shell/game_state.h"

namespace {
// The sound that plays each of the race's cues; a new cue does not compile until it has one.
SoundCue soundOf(RaceCue cue) {
    switch (cue) {
        case RACE_CUE_SWISH:
            return CUE_SWISH;
        case RACE_CUE_BOING:
            return CUE_BOING;
        case RACE_CUE_COUNT:
            break;
    }
    return CUE_SWISH;
}
}  // namespace

void playCues(CueQueue& cues) {
    for (int32_t i = 0; i < cues.count; ++i) soundSystem.play(soundOf(cues.cues[i]));
    cues.clear();
}

void runRaceFrame(RaceWorld& world, const FrameRecord& frame) {
    // Every step of the frame uses the same time step, the one the last shown picture measured.
    const float dt = frame.timeStep;
    const Controls& controls = frame.controls;
    // The sounds of the frame's steps; filled by the mine and checkpoint steps, played and emptied right
    // after each of them.
    CueQueue frameCues;

    if (controls.pause) gameState = PAUSED;
    updateView(world, controls);
    // Slow motion follows the key from this frame on: the race clock below already counts slowly, the
    // time step from the next shown picture on.
    glWindow.clock.slowMotion = controls.slowMotion ? 1 : 0;
    FrameRecord now = frame;
    now.slowMotion = controls.slowMotion;
    camera.update();
    camera.apply();

    drawTown();
    // The mines are drawn before the hit test moves the ones that were touched.
    for (Mine& mine : world.mines) {
        spinMine(mine, dt);
        drawMine(mine, MINE_GROUND_OFFSET);
    }
    checkMineHits(world, frameCues);
    playCues(frameCues);
    enableColourMaterial();

    // Time up comes after the pause test, so it wins when both happen in one frame.
    RaceClock& raceClock = world.raceClock;
    tickRaceClock(raceClock, frame.clockMs, now.slowMotion);
    if (raceClock.remaining < 0.0f) {
        raceClock.remaining = 0.0f;
        gameState = RACE_END;
    } else if (raceClock.remaining == 0.0f) {
        gameState = RACE_END;
    }

    stepCheckpoints(world, frameCues);
    playCues(frameCues);
    const CheckpointPoint& point = activeCheckpoint(world);
    spinMarker(world, dt);
    drawCheckpointMarker(world.markerSpin, point.x, point.y, point.z);
    // The arrow's bearing is worked out before the opponents step: it becomes the shared last bearing that
    // an opponent level with the checkpoint falls back on.
    Taxi& playerTaxi = world.playerTaxi;
    const float arrowBearing = bearingTo(world, point.x, point.z, playerTaxi.x, playerTaxi.z);
    drawGuideArrow(playerTaxi, arrowBearing);

    // Each car is drawn with the state of its previous step, then moved; the opponents after the player,
    // so their pushes act on a player who has already moved this frame.
    drawTaxi(playerTaxi, PLAYER_BODY_TEXTURE);
    stepPlayerTaxi(playerTaxi, controls, dt);
    drawOpponents(world);
    for (int32_t i = 0; i < world.opponentTable.count; ++i) stepOpponent(world, i, dt);

    drawSpeedometer(speedometerValue);
    renderOverlay(true);
    drawRaceHud(world, now);
    renderOverlay(false);
}

void resetRace(RaceWorld& world) {
    startNewRace(world);
    viewTarget = 0;
}
