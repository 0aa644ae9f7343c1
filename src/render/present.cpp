// Showing the finished picture: the window's swap, which also ticks the frame clock.
#include "platform/gl_window.h"
#include "render/render.h"

void renderPresent() {
    glWindow.swap();
}
