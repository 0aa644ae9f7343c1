// The pointer handed from the input object to the cursor drawing and on to the buttons.
#include "screens/pointer.h"

#include "assets/screen_sprites.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"

ScreenPointer screenPointer = {0, 0};

void drawPointer() {
    inputDevices.mousePosition(&screenPointer.x, &screenPointer.y);
    drawMouseCursor(screenPointer.x, screenPointer.y, glWindow.height);
}
