// The pointer handed from the frame's controls to the cursor drawing and on to the buttons.
#include "screens/pointer.h"

#include "assets/screen_sprites.h"

ScreenPointer screenPointer = {0, 0};

void drawPointer(const FrameRecord& frame) {
    screenPointer = {frame.controls.pointerX, frame.controls.pointerY};
    drawMouseCursor(screenPointer.x, screenPointer.y, frame.height);
}
