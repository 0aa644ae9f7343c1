// The things the race places on the map: the mines, the checkpoint marker and the guide arrow.
#include <GL/gl.h>

#include "assets/manifest.h"
#include "scene/scene_draw.h"

void drawMine(const Mine& mine, float heightOffset) {
    glDisable(GL_LIGHTING);
    glPushMatrix();
    // Over one turn the mine pales from dark red toward pink.
    const float pulse = 0.0015f * mine.spin;
    glColor3f(0.6f + pulse, 0.2f + pulse, 0.2f + pulse);
    beginSphereMap();
    glTranslatef(mine.x, heightOffset + mine.y, mine.z);
    glRotatef(mine.spin, 0.0f, 1.0f, 0.0f);
    mineMesh.draw(taxiModel.markerTexture);
    endSphereMap();
    glPopMatrix();
    glEnable(GL_LIGHTING);
    glColor3f(0.7f, 0.7f, 0.7f);
}

void drawCheckpointMarker(float spin, float x, float y, float z) {
    // Additive, but depth writes stay on: the marker hides what is drawn behind it later.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glPushMatrix();
    beginSphereMap();
    glTranslatef(x, y, z);
    glScalef(2.0f, 2.0f, 2.0f);
    glRotatef(spin, 1.0f, 0.0f, 0.0f);
    glRotatef(spin, 0.0f, 1.0f, 0.0f);
    glRotatef(spin, 0.0f, 0.0f, 1.0f);
    taxiModel.marker.draw(taxiModel.markerTexture);
    endSphereMap();
    glPopMatrix();
    glDisable(GL_BLEND);
}

void drawGuideArrow(const Taxi& taxi, float bearing) {
    glDisable(GL_LIGHTING);
    glPushMatrix();
    beginSphereMap();
    glColor3f(0.0f, 1.0f, 0.0f);
    glTranslatef(taxi.x, taxi.y + 5.0f, taxi.z);
    glRotatef(bearing, 0.0f, 1.0f, 0.0f);
    taxiModel.arrow.draw(taxiModel.arrowTexture);
    endSphereMap();
    glPopMatrix();
    glEnable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 1.0f);
}
