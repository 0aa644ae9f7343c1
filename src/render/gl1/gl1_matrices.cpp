// The GL 1.x back end: the model-view matrix stack, the look-at, the lights and the material.
#include <GL/gl.h>
#include <GL/glu.h>

#include "render/gl1/gl1.h"

namespace gl1 {

// Acts on the current matrix mode; renderResize and renderOverlay both end in model-view.
void renderPushMatrix() {
    glPushMatrix();
}

void renderPopMatrix() {
    glPopMatrix();
}

void renderLoadIdentity() {
    glLoadIdentity();
}

void renderTranslate(float x, float y, float z) {
    glTranslatef(x, y, z);
}

void renderRotate(float degrees, float x, float y, float z) {
    glRotatef(degrees, x, y, z);
}

void renderScale(float x, float y, float z) {
    glScalef(x, y, z);
}

void renderLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                  float upY, float upZ) {
    // Multiplies the current matrix, so it follows renderLoadIdentity to place a fresh camera.
    gluLookAt(eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ);
}

void renderSetLight(int32_t index, const RenderLight& light) {
    // Any index but 0 selects the second light.
    const GLenum name = index == 0 ? GL_LIGHT0 : GL_LIGHT1;
    glLightfv(name, GL_AMBIENT, light.ambient);
    glLightfv(name, GL_DIFFUSE, light.diffuse);
    glLightfv(name, GL_SPECULAR, light.specular);
    // GL transforms the position by the model-view matrix at this call, so lights set after the
    // camera follow it.
    glLightfv(name, GL_POSITION, light.position);
    // Enables this light only; lighting as a whole is renderLighting's switch.
    glEnable(name);
}

void renderSetMaterial(const RenderMaterial& material) {
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, material.ambientAndDiffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, material.specular);
    glMaterialf(GL_FRONT, GL_SHININESS, material.shininess);
    glMaterialfv(GL_FRONT, GL_EMISSION, material.emission);
}

}  // namespace gl1
