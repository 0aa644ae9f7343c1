// The main menu: the town seen from the orbiting camera with the parked taxis, the panel and its buttons.
#include "assets/screen_sprites.h"
#include "platform/gl_window.h"
#include "race/race_world.h"
#include "render/render.h"
#include "scene/camera.h"
#include "scene/scene_draw.h"
#include "screens/buttons.h"
#include "screens/high_score.h"
#include "screens/hud.h"
#include "screens/menu_screens.h"
#include "screens/pointer.h"

MenuPanel menuPanel = MENU_PANEL_INFO;

const char* const INFO_LINE = "Zarvola - Taksi Yar\xFD\xFE\xFD v0.2";

namespace {

struct MenuButton {
    const char* label;
    float y;
    ButtonAction action;
};

constexpr float MENU_BUTTON_X = 710.0f;
const MenuButton MENU_BUTTONS[] = {
    {"New Game", 180.0f, ACTION_START_RACE},
    {"Credits", 250.0f, ACTION_SHOW_CREDITS},
    {"High Score", 320.0f, ACTION_SHOW_HIGH_SCORE},
    {"info-(Turkish)", 390.0f, ACTION_SHOW_INFO},
    {"Exit", 460.0f, ACTION_QUIT},
};

}  // namespace

void drawCreditsPanel(float x, float y) {
    printLine(x, y, NORMAL_TEXT, "Zarvola:");
    printLine(x, y + 30.0f, NORMAL_TEXT, "  Programl\xFDyan : ");
    printLine(x, y + 60.0f, NORMAL_TEXT, "      The Zarvola team");
    printLine(x, y + 90.0f, NORMAL_TEXT, "  Araba Modeli ve Muzik kendi uretecimizle yapilmistir");
    printLine(x, y + 300.0f, NORMAL_TEXT, "Engine: our own code on SDL2 and OpenGL");
    printLine(x, y + 320.0f, NORMAL_TEXT, "Web: http://zarvola.example/");
    printLine(x, y + 340.0f, NORMAL_TEXT, "Contact: team@zarvola.example");
}

void drawMenuPanel(const Controls& controls) {
    drawPanel(50.0f, 150.0f, 650.0f, 400.0f);
    switch (menuPanel) {
        case MENU_PANEL_HIGH_SCORE:
            drawHighScorePanel(60.0f, 200.0f);
            break;
        case MENU_PANEL_CREDITS:
            drawCreditsPanel(60.0f, 200.0f);
            break;
        case MENU_PANEL_INFO:
            printLine(60.0f, 200.0f, NORMAL_TEXT, INFO_LINE);
            break;
    }
    for (const MenuButton& button : MENU_BUTTONS)
        drawButton(controls, button.action, button.label, MENU_BUTTON_X, button.y);
    drawPointer(controls);
}

ScreenRequest runMenuFrame(const RaceWorld& world, const Controls& controls) {
    screenRequest = REQUEST_NONE;
    if (controls.confirm) screenRequest = REQUEST_NEW_RACE;
    orbitShowcaseCamera();
    camera.update();
    camera.apply();
    drawShowcaseTown();
    renderColourMaterial(true);
    renderColour(1.0f, 1.0f, 1.0f);
    // The taxis stand where the last new race or the start-up put them.
    drawTaxi(world.playerTaxi, PLAYER_BODY_TEXTURE);
    drawOpponents(world);
    renderOverlay(true);
    renderLighting(false);
    drawMenuPanel(controls);
    drawHud(world);
    renderLighting(true);
    renderOverlay(false);
    return screenRequest;
}
