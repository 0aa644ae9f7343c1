// The main menu: the town seen from the orbiting camera with the parked taxis, the panel and its buttons.
#include "assets/screen_sprites.h"
#include "race/race_world.h"
#include "render/render.h"
#include "scene/camera.h"
#include "scene/scene_draw.h"
#include "screens/buttons.h"
#include "screens/high_score.h"
#include "screens/hud.h"
#include "screens/menu_screens.h"
#include "screens/pointer.h"

// The main menu frame draws the town from the orbiting camera with the parked taxis lit, then
// switches to the 2D overlay with lighting off for the panel, the buttons, the cursor and the HUD,
// and switches both back at the end. Each frame starts a fresh request: the confirm key and any
// pressed button write into it, and the caller acts on it. menuPanel picks which information panel
// fills the darkened box and keeps its value from frame to frame.
MenuPanel menuPanel = MENU_PANEL_INFO;

const char* const INFO_LINE = "Zarvola - Taksi Yar\xFD\xFE\xFD v0.2";

namespace {

struct MenuButton {
    const char* label;
    float y;
    ButtonAction action;
};

constexpr float MENU_BUTTON_X = 710.0f;
// All five buttons share one x and sit 70 pixels apart, from 180 down to 460; the table order is
// the drawing order.
const MenuButton MENU_BUTTONS[] = {
    {"New Game", 180.0f, ACTION_START_RACE},
    {"Credits", 250.0f, ACTION_SHOW_CREDITS},
    {"High Score", 320.0f, ACTION_SHOW_HIGH_SCORE},
    {"info-(Turkish)", 390.0f, ACTION_SHOW_INFO},
    {"Exit", 460.0f, ACTION_QUIT},
};

}  // namespace

void drawCreditsPanel(const FrameRecord& frame, float x, float y) {
    printLine(frame, x, y, NORMAL_TEXT, "Zarvola:");
    printLine(frame, x, y + 30.0f, NORMAL_TEXT, "  Programl\xFDyan : ");
    printLine(frame, x, y + 60.0f, NORMAL_TEXT, "      The Zarvola team");
    printLine(frame, x, y + 90.0f, NORMAL_TEXT, "  Araba Modeli ve Muzik kendi uretecimizle yapilmistir");
    printLine(frame, x, y + 300.0f, NORMAL_TEXT, "Engine: our own code on SDL2 and OpenGL");
    printLine(frame, x, y + 320.0f, NORMAL_TEXT, "Web: http://zarvola.example/");
    printLine(frame, x, y + 340.0f, NORMAL_TEXT, "Contact: team@zarvola.example");
}

void drawMenuPanel(const FrameRecord& frame, ScreenRequest& request) {
    drawPanel(frame, 50.0f, 150.0f, 650.0f, 400.0f);
    switch (menuPanel) {
        case MENU_PANEL_HIGH_SCORE:
            drawHighScorePanel(frame, 60.0f, 200.0f);
            break;
        case MENU_PANEL_CREDITS:
            drawCreditsPanel(frame, 60.0f, 200.0f);
            break;
        case MENU_PANEL_INFO:
            printLine(frame, 60.0f, 200.0f, NORMAL_TEXT, INFO_LINE);
            break;
    }
    // drawButton returns true for a pressed button, and that button's action goes into the same
    // request the confirm key may already have set.
    for (const MenuButton& button : MENU_BUTTONS)
        if (drawButton(frame, button.label, MENU_BUTTON_X, button.y)) performAction(button.action, request);
    // The cursor is drawn last so it sits over the buttons, and the position it stores is the one
    // the next frame's buttons test.
    drawPointer(frame);
}

ScreenRequest runMenuFrame(const RaceWorld& world, const FrameRecord& frame) {
    ScreenRequest request;
    if (frame.controls.confirm) request.state = REQUEST_NEW_RACE;
    orbitShowcaseCamera(frame.timeStep);
    camera.update();
    camera.apply();
    drawShowcaseTown();
    // With colour material on, the white current colour becomes the taxis' ambient and diffuse.
    renderColourMaterial(true);
    renderColour(1.0f, 1.0f, 1.0f);
    // The taxis stand where the last new race or the start-up put them.
    drawTaxi(world.playerTaxi, PLAYER_BODY_TEXTURE);
    drawOpponents(world);
    // The 2D part runs unlit in the overlay; both switches are undone in reverse order before the
    // frame returns.
    renderOverlay(true);
    renderLighting(false);
    drawMenuPanel(frame, request);
    // This HUD has no dark backing strips, only the printed lines over the panel.
    drawHud(world, frame);
    renderLighting(true);
    renderOverlay(false);
    return request;
}
