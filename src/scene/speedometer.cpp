// The speedometer: a red needle and the dial over it, fixed in eye space at the lower right.
#include <GL/gl.h>

#include "assets/manifest.h"
#include "scene/scene_draw.h"
#include "scene/speedometer_dial.h"

float needleAngle = 0.0f;

void drawSpeedometer(float speed) {
    needleAngle = needleTurn(speed);
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glTranslatef(NEEDLE_AT.x, NEEDLE_AT.y, NEEDLE_AT.z);
    glColor3f(1.0f, 0.0f, 0.0f);
    // 30 degrees at rest, turning clockwise as the speed rises.
    glRotatef(NEEDLE_REST_DEGREES - needleAngle, 0.0f, 0.0f, 1.0f);
    needleMesh.draw(roadTexture);
    glPopMatrix();

    // Drawn after the needle with depth testing off, so the dial's pixels win where they overlap.
    glEnable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(DIAL_AT.x, DIAL_AT.y, DIAL_AT.z);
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
