// The one-time light and material set-up, and the check for the GL extension the game requires.
#include "shell/lighting.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gl_window.h"
#include "platform/platform.h"

void setupLighting() {
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_NORMALIZE);
    const GLfloat ambient0[] = {0.3f, 0.3f, 0.2f, 1.0f};
    const GLfloat diffuse[] = {0.7f, 0.7f, 0.6f, 0.0f};
    const GLfloat position0[] = {0.0f, 150.0f, -50.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient0);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, position0);
    glEnable(GL_LIGHT0);
    const GLfloat position1[] = {0.0f, 150.0f, 250.0f, 0.0f};
    const GLfloat specular[] = {0.8f, 0.8f, 0.8f, 0.8f};
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT1, GL_POSITION, position1);
    glLightfv(GL_LIGHT1, GL_SPECULAR, specular);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
    const GLfloat emission[] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glEnable(GL_COLOR_MATERIAL);
}

void requireExtension(const char* name) {
    // Read once and kept, as the driver's answer does not change during a run.
    static std::string extensions;
    static bool read = false;
    if (!read) {
        const GLubyte* text = glGetString(GL_EXTENSIONS);
        extensions = text ? reinterpret_cast<const char*>(text) : "";
        read = true;
    }
    if (extensions.find(name) != std::string::npos) return;
    char message[512];
    std::snprintf(message, sizeof message, "Acilan extension :  \"%s\" ekran kartinizca desteklenmiyor!",
                  name);
    platformMessageBox(glWindow.hasWindow, "Hata", message, MESSAGE_ICON_QUESTION, MESSAGE_BUTTONS_OK);
    platformPostQuit();
}

void loadMultitexture() {
    requireExtension("GL_ARB_multitexture");
}
