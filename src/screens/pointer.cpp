// The pointer handed from the frame's controls to the cursor drawing and on to the buttons.
#include "screens/pointer.h"

#include "assets/screen_sprites.h"
#include "platform/gl_window.h"

ScreenPointer screenPointer = {0, 0};

void drawPointer(const Controls& controls) {
    screenPointer = {controls.pointerX, controls.pointerY};
    drawMouseCursor(screenPointer.x, screenPointer.y, glWindow.height);
}
