// A platform file that clears the picture itself, behind the render layer: the GL check must name it.
#include <GL/gl.h>

void clearBehindTheRenderLayer() {
    glClear(GL_COLOR_BUFFER_BIT);
}
