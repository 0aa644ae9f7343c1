// Buttons, panels and text lines as every 2D screen draws them.
#include "screens/buttons.h"

#include "assets/manifest.h"
#include "assets/screen_sprites.h"
#include "platform/platform.h"
#include "render/render.h"
#include "screens/menu_screens.h"
#include "screens/pointer.h"

ScreenRequest screenRequest = REQUEST_NONE;

void performAction(ButtonAction action) {
    switch (action) {
        case ACTION_START_RACE:
            screenRequest = REQUEST_NEW_RACE;
            break;
        case ACTION_SHOW_HIGH_SCORE:
            menuPanel = MENU_PANEL_HIGH_SCORE;
            break;
        case ACTION_SHOW_CREDITS:
            menuPanel = MENU_PANEL_CREDITS;
            break;
        case ACTION_SHOW_INFO:
            menuPanel = MENU_PANEL_INFO;
            break;
        case ACTION_QUIT:
            platformPostQuit();
            break;
        case ACTION_END_RACE:
            screenRequest = REQUEST_END_RACE;
            break;
        case ACTION_RESUME:
            screenRequest = REQUEST_RESUME;
            break;
        case ACTION_TO_MENU:
            screenRequest = REQUEST_TO_MENU;
            break;
        case ACTION_SAVE:
            screenRequest = REQUEST_SAVE_SCORE;
            break;
    }
}

void drawButton(const FrameRecord& frame, ButtonAction action, const char* label, float x, float y) {
    const float px = float(screenPointer.x);
    const float py = float(screenPointer.y);
    // Strict on all four sides: a pointer on the edge is outside.
    const bool underPointer = px > x && px < x + BUTTON_WIDTH && py > y && py < y + BUTTON_HEIGHT;
    if (underPointer) {
        drawScreenQuad(assetTextures[PICTURE_BUTTON_HOT], frame.height, x, y, BUTTON_WIDTH, BUTTON_HEIGHT);
        // A held button repeats its action every frame; a press that began elsewhere counts too.
        if (frame.controls.click) performAction(action);
    } else {
        drawScreenQuad(assetTextures[PICTURE_BUTTON], frame.height, x, y, BUTTON_WIDTH, BUTTON_HEIGHT);
    }
    printLine(frame, x + 25.0f, y + 30.0f, NORMAL_TEXT, label);
}

void drawPanel(const FrameRecord& frame, float x, float y, float width, float height) {
    renderBlend(BLEND_MULTIPLY);
    drawScreenQuad(assetTextures[PICTURE_PANEL], frame.height, x, y, width, height);
    renderBlend(BLEND_OFF);
}

void printLine(const FrameRecord& frame, float x, float y, TextStyle style, const char* text) {
    bitmapFont.print(frame.height, x, y, style, 0.0f, text);
}
