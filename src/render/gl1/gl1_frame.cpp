// The GL 1.x back end: default state, projections, clearing, and the state switches.
#include <GL/gl.h>
#include <GL/glu.h>

#include "render/gl1/gl1.h"

namespace gl1 {

namespace {
// The window's size, which the overlay spans.
int32_t windowWidth = 0;
// Set by renderSetWindowSize and read only by renderOverlay, which maps one unit to one pixel of
// this size; zero before renderInit.
int32_t windowHeight = 0;

void setEnabled(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}
}  // namespace

// Only records the size for the next overlay; the viewport and perspective change only in
// renderResize.
void renderSetWindowSize(int32_t width, int32_t height) {
    windowWidth = width;
    windowHeight = height;
}

// Sets the fixed-function defaults, drains GL's error flags, then sets the viewport and
// perspective for the window; it always returns true.
bool renderInit(int32_t width, int32_t height) {
    renderSetWindowSize(width, height);
    glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
    glClearDepth(1.0);
    glShadeModel(GL_SMOOTH);
    // LEQUAL lets a second pass drawn at exactly the same depth as the first still pass the test.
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
    // Clockwise faces are front faces, which renderFaceCulling removes when it is on.
    glFrontFace(GL_CW);
    glPolygonMode(GL_FRONT, GL_FILL);
    // These name the window's own buffers; when the platform draws through its scaling surface
    // GL refuses them and keeps that surface's buffer, which is what the game means.
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_BACK);
    // Reads until no error is left, so a refusal of the buffer selections above is not reported by
    // a later glGetError.
    while (glGetError() != GL_NO_ERROR) {
    }
    renderResize(width, height);
    return true;
}

void renderResize(int32_t width, int32_t height) {
    // A zero height would divide by zero in the aspect ratio; 640 by 0 becomes 640 by 1.
    if (height == 0) height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A 60 degree vertical field from 1 to 6000 units; 800 by 600 gives an aspect of about 1.33.
    gluPerspective(60.0, double(float(width) / float(height)), 1.0, 6000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Entering saves the perspective and swaps in the overlay projection, and leaving pops it, so
// calls must alternate; the model-view matrix is reset on entry and is not saved.
void renderOverlay(bool enter) {
    if (enter) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        // One unit per window pixel, origin at the bottom left, depth from -10 to 10.
        glOrtho(0, windowWidth, 0, windowHeight, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
    } else {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        // Depth testing is turned on when leaving, whatever it was before entering.
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
    }
}

void renderClearColour(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
}

void renderClear(bool withStencil, bool withColour) {
    // Depth is cleared in every case; without colour, withStencil has no effect.
    if (withColour && !withStencil)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    else if (withColour && withStencil)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    else
        glClear(GL_DEPTH_BUFFER_BIT);
}

void renderFinish() {
    glFinish();
}

const char* renderExtensionList() {
    const GLubyte* text = glGetString(GL_EXTENSIONS);
    // A null result becomes an empty string, so callers can search it without a check.
    return text ? reinterpret_cast<const char*>(text) : "";
}

void renderTexturing(bool on) {
    setEnabled(GL_TEXTURE_2D, on);
}

void renderLighting(bool on) {
    setEnabled(GL_LIGHTING, on);
}

void renderColourMaterial(bool on) {
    setEnabled(GL_COLOR_MATERIAL, on);
}

void renderDepthTest(bool on) {
    setEnabled(GL_DEPTH_TEST, on);
}

void renderDepthWrite(bool on) {
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void renderSphereMap(bool on) {
    if (on) {
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
}

void renderFaceCulling(bool on) {
    if (on) {
        glEnable(GL_CULL_FACE);
        // The culled faces are the front ones, which are clockwise since renderInit.
        glCullFace(GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void renderBlend(BlendMode mode) {
    if (mode == BLEND_OFF) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    switch (mode) {
        case BLEND_OFF:
            break;
        case BLEND_ADD:
            glBlendFunc(GL_ONE, GL_ONE);
            break;
        case BLEND_TEXT:
            // Source colour acts as its own coverage: white replaces the target, black leaves it,
            // and 0.5 gives 0.25 plus half the target.
            glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
            break;
        case BLEND_MULTIPLY:
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
        case BLEND_ALPHA:
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

void renderColour(float r, float g, float b, float a) {
    glColor4f(r, g, b, a);
}

void renderSaveState() {
    // Saves the enables, blend function and clear colour, current colour, normal and texture
    // coordinate, and texture bindings for renderRestoreState, which must pair with it; matrices
    // and the depth mask are not saved.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
}

void renderRestoreState() {
    glPopAttrib();
}

}  // namespace gl1
