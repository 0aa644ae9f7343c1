// The scripted backend's GL side: a context for drawing tests and the back buffer read back.
#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

#include <vector>

#include "platform/script.h"
#include "platform/scripted/scripted_display.h"

bool scriptEnsureGl(int width, int height) {
    if (scriptedContextOpen()) return true;
    if (!scriptedOpenWindow("test", width, height)) return false;
    if (!scriptedOpenContext(32, 32)) return false;
    glViewport(0, 0, width, height);
    return true;
}

Picture scriptReadPicture() {
    Picture p;
    p.width = scriptedSurfaceWidth();
    p.height = scriptedSurfaceHeight();
    if (!scriptedContextOpen() || p.width <= 0 || p.height <= 0) return p;
    // RGBA is the one read every GL flavour takes, an ES 2 context included.
    std::vector<uint8_t> bottomUp(size_t(p.width) * p.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgb.resize(size_t(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y) {
        const uint8_t* from = &bottomUp[size_t(p.height - 1 - y) * p.width * 4];
        uint8_t* to = &p.rgb[size_t(y) * p.width * 3];
        for (int x = 0; x < p.width; ++x)
            for (int c = 0; c < 3; ++c) to[3 * x + c] = from[4 * x + c];
    }
    return p;
}
