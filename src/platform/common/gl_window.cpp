// The window object: full screen, window, GL context, default GL state, overlay mode, swap, warnings.
#include "platform/gl_window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

#include "platform/platform.h"

GlWindow glWindow;

GlWindow::GlWindow() : hasWindow(false), hasContext(false), width(0), height(0) {}

static void copyText(char* dest, const char* src) {
    std::strncpy(dest, src, WINDOW_TEXT_CAPACITY - 1);
    dest[WINDOW_TEXT_CAPACITY - 1] = 0;
}

bool GlWindow::create(int32_t w, int32_t h, const char* titleText, const char* classText) {
    // The desktop keeps its mode: a window covering it stands in for the switch to 1024x768.
    if (!platformEnterFullScreen(w, h)) {
        MessageAnswer answer = platformMessageBox(false, "Hata", "Tam Ekran acilamiyor program kapatilacak!",
                                                  MESSAGE_ICON_WARNING, MESSAGE_BUTTONS_YES_NO);
        if (answer != MESSAGE_ANSWER_YES)
            platformMessageBox(false, "ERROR", "Program kapatilacak!", MESSAGE_ICON_ERROR,
                               MESSAGE_BUTTONS_OK);
        return false;
    }
    if (!classText) {
        showWarning("Pencere sinifi girilmemis.");
        return false;
    }
    copyText(className, classText);
    if (!titleText) {
        showWarning("Pencere adi girilmemis.");
        return false;
    }
    copyText(title, titleText);
    width = w;
    height = h;
    if (!platformCreateWindow(title, width, height)) {
        showWarning("Pencere olu\xFEturulamadi.");
        return false;
    }
    hasWindow = true;
    if (!initGl(width, height)) {
        showWarning("Giris degerleri girilemedi.");
        return false;
    }
    clock.slowMotion = 0;
    return true;
}

bool GlWindow::initGl(int32_t w, int32_t h) {
    return createContext(32, 32) && initState(w, h);
}

bool GlWindow::createContext(int32_t depthBits, int32_t colourBits) {
    if (!platformCreateGlContext(depthBits, colourBits)) {
        showWarning("OpenGL rendering context olusturulamadi!");
        return false;
    }
    hasContext = true;
    return true;
}

bool GlWindow::initState(int32_t w, int32_t h) {
    glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
    glClearDepth(1.0);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_NORMALIZE);
    glLineWidth(1.5f);
    glDepthMask(GL_TRUE);
    // Depth testing stays off until the first frame leaves overlay mode.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_DITHER);
    glFrontFace(GL_CW);
    glPolygonMode(GL_FRONT, GL_FILL);
    // These name the window's own buffers; when the platform draws through its scaling surface
    // GL refuses them and keeps that surface's buffer, which is what the game means.
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_BACK);
    while (glGetError() != GL_NO_ERROR) {
    }
    resize(w, h);
    return true;
}

void GlWindow::resize(int32_t w, int32_t h) {
    if (h == 0) h = 1;
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, double(float(w) / float(h)), 1.0, 6000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GlWindow::overlayMode(int enter) {
    if (enter) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glOrtho(0, width, 0, height, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
    } else {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
    }
}

void GlWindow::clear(bool withStencil, bool withColour) {
    if (withColour && !withStencil)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    else if (withColour && withStencil)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    else
        glClear(GL_DEPTH_BUFFER_BIT);
}

void GlWindow::swap() {
    if (drawOverPicture) drawOverPicture();
    platformSwapBuffers();
    clock.tick();
}

void GlWindow::destroy() {
    platformDestroyWindow();
    hasContext = false;
    hasWindow = false;
}

void GlWindow::showWarning(const char* text) const {
    platformMessageBox(hasWindow, title, text, MESSAGE_ICON_WARNING, MESSAGE_BUTTONS_OK);
}
