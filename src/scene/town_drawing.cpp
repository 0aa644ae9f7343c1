// The town as the race and the menu show it, and the grey the cars are tinted with.
#include <GL/gl.h>

#include "assets/manifest.h"
#include "scene/scene_draw.h"

static void drawGround(float drop) {
    glPushMatrix();
    glTranslatef(0.0f, drop, 0.0f);
    roadMesh.draw(roadTexture);
    grassMesh.draw(grassTexture);
    logoMesh.draw(logoTexture);
    glPopMatrix();
}

void drawTown() {
    glEnable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    drawGround(RACE_TOWN_DROP);
    // The fence is lit but untextured; the logo stays bound while texturing is off.
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(0.0f, FENCE_DROP, 0.0f);
    fenceMesh.draw(logoTexture);
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);
}

void drawShowcaseTown() {
    glEnable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    drawGround(MENU_TOWN_DROP);
}

void enableColourMaterial() {
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(0.7f, 0.7f, 0.7f);
}
