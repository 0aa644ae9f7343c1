// The one-time light and material set-up, and the check for the GL extension the game requires.
#include "shell/lighting.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gl_window.h"
#include "platform/platform.h"
#include "render/render.h"

void setupLighting() {
    // Light 0 keeps GL's own white highlight and light 1 its black ambient, written out here.
    const RenderLight front = {{0.3f, 0.3f, 0.2f, 1.0f},
                               {0.7f, 0.7f, 0.6f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 1.0f},
                               {0.0f, 150.0f, -50.0f, 0.0f}};
    const RenderLight back = {{0.0f, 0.0f, 0.0f, 1.0f},
                              {0.7f, 0.7f, 0.6f, 0.0f},
                              {0.8f, 0.8f, 0.8f, 0.8f},
                              {0.0f, 150.0f, 250.0f, 0.0f}};
    renderSetLight(0, front);
    renderSetLight(1, back);
    renderLighting(true);
    const RenderMaterial material = {
        {0.7f, 0.7f, 0.6f, 0.0f}, {0.8f, 0.8f, 0.8f, 0.8f}, 128.0f, {0.0f, 0.0f, 0.0f, 1.0f}};
    renderSetMaterial(material);
    // Switched on after the material: from here the current colour stands in for its ambient and diffuse.
    renderColourMaterial(true);
}

void requireExtension(const char* name) {
    // Read once and kept, as the driver's answer does not change during a run.
    static std::string extensions;
    static bool read = false;
    if (!read) {
        extensions = renderExtensionList();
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
