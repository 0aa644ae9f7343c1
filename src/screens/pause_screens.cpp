// The pause and game-over screens: a large panel over the clear colour, a title and a column of buttons.
#include "assets/screen_sprites.h"
#include "render/render.h"
#include "screens/buttons.h"
#include "screens/hud.h"
#include "screens/menu_screens.h"
#include "screens/pointer.h"

static void drawBigPanel(const FrameRecord& frame) {
    drawPanel(frame, 50.0f, 50.0f, 920.0f, 660.0f);
}

ScreenRequest runPauseFrame(const FrameRecord& frame) {
    ScreenRequest request;
    if (frame.controls.back) request.state = REQUEST_RESUME;
    renderOverlay(true);
    drawBigPanel(frame);
    printLine(frame, 70.0f, 70.0f, NORMAL_TEXT, "Game Paused : ");
    if (drawButton(frame, "Resume", 430.0f, 250.0f)) performAction(ACTION_RESUME, request);
    // Going back from a pause ends the race and judges it.
    if (drawButton(frame, "Back Menu", 430.0f, 330.0f)) performAction(ACTION_END_RACE, request);
    if (drawButton(frame, "Exit", 430.0f, 410.0f)) performAction(ACTION_QUIT, request);
    drawPointer(frame);
    renderOverlay(false);
    return request;
}

ScreenRequest runGameOverFrame(const RaceWorld& world, const FrameRecord& frame) {
    ScreenRequest request;
    if (frame.controls.back) request.state = REQUEST_TO_MENU;
    renderOverlay(true);
    drawBigPanel(frame);
    printLine(frame, 70.0f, 70.0f, NORMAL_TEXT, "Game Over : ");
    printLine(frame, 150.0f, 150.0f, NORMAL_TEXT, " LOST :  G A M E  O V E R .");
    // How the race ended, between the verdict and the buttons.
    drawFinalStandings(world, frame, 150.0f, 200.0f);
    if (drawButton(frame, "Back Menu", 430.0f, 430.0f)) performAction(ACTION_TO_MENU, request);
    if (drawButton(frame, "Exit", 430.0f, 490.0f)) performAction(ACTION_QUIT, request);
    drawPointer(frame);
    renderOverlay(false);
    renderFinish();
    return request;
}
