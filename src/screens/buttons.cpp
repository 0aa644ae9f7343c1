// Buttons, panels and text lines as every 2D screen draws them.
#include "screens/buttons.h"

#include "assets/manifest.h"
#include "assets/screen_sprites.h"
#include "render/render.h"
#include "screens/menu_screens.h"
#include "screens/pointer.h"

// The show actions change menuPanel directly and leave the request alone. Each state action
// overwrites the request's state, so the last one in a frame stands.
void performAction(ButtonAction action, ScreenRequest& request) {
    switch (action) {
        case ACTION_START_RACE:
            request.state = REQUEST_NEW_RACE;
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
            request.quit = true;
            break;
        case ACTION_END_RACE:
            request.state = REQUEST_END_RACE;
            break;
        case ACTION_RESUME:
            request.state = REQUEST_RESUME;
            break;
        case ACTION_TO_MENU:
            request.state = REQUEST_TO_MENU;
            break;
        case ACTION_SAVE:
            request.state = REQUEST_SAVE_SCORE;
            break;
    }
}

bool drawButton(const FrameRecord& frame, const char* label, float x, float y) {
    // The pointer is read from screenPointer, not from the frame. For a button at x 100, a pointer
    // at x 100 or 300 is outside and 101 to 299 is inside.
    const float px = float(screenPointer.x);
    const float py = float(screenPointer.y);
    // Strict on all four sides: a pointer on the edge is outside.
    const bool underPointer = px > x && px < x + BUTTON_WIDTH && py > y && py < y + BUTTON_HEIGHT;
    if (underPointer) {
        drawScreenQuad(assetTextures[PICTURE_BUTTON_HOT], frame.height, x, y, BUTTON_WIDTH, BUTTON_HEIGHT);
    } else {
        drawScreenQuad(assetTextures[PICTURE_BUTTON], frame.height, x, y, BUTTON_WIDTH, BUTTON_HEIGHT);
    }
    // The label starts 25 right of the button's left edge and 30 below its top.
    printLine(frame, x + 25.0f, y + 30.0f, NORMAL_TEXT, label);
    // A held button is pressed again every frame; a press that began elsewhere counts too.
    return underPointer && frame.controls.click;
}

void drawPanel(const FrameRecord& frame, float x, float y, float width, float height) {
    // Multiply blending darkens what is behind the panel by the panel's texture. Blending is then
    // set off, not put back to what it was before.
    renderBlend(BLEND_MULTIPLY);
    drawScreenQuad(assetTextures[PICTURE_PANEL], frame.height, x, y, width, height);
    renderBlend(BLEND_OFF);
}

void printLine(const FrameRecord& frame, float x, float y, TextStyle style, const char* text) {
    // The frame's height is passed on to the font with the position.
    bitmapFont.print(frame.height, x, y, style, 0.0f, text);
}
