// The speedometer: a red needle and the dial over it, fixed in eye space at the lower right.
#include <GL/gl.h>

#include "assets/manifest.h"
#include "scene/scene_draw.h"

float needleAngle = 0.0f;

void drawSpeedometer(float speed) {
    needleAngle = speed * 0.1f;
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glTranslatef(800.0f, -600.0f, -1500.0f);
    glColor3f(1.0f, 0.0f, 0.0f);
    // 30 degrees at rest, turning clockwise as the speed rises.
    glRotatef(30.0f - needleAngle, 0.0f, 0.0f, 1.0f);
    needleMesh.draw(roadTexture);
    glPopMatrix();

    // Drawn after the needle with depth testing off, so the dial's pixels win where they overlap.
    glEnable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(620.0f, -450.0f, -1100.0f);
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 1.0f);
    dialMesh.draw(mapTexture);
    glPopMatrix();

    // Lighting stays off; the next frame turns it back on.
    glEnable(GL_TEXTURE_2D);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
}
