// The GL 1.x back end: meshes as display lists (immediate mode without one), quads and glyph lists.
#include <GL/gl.h>

#include "render/gl1/gl1.h"

namespace gl1 {

namespace {

void sendTriangles(const MeshArrays* groups, int32_t groupCount, bool wholeTrianglesOnly) {
    const MeshArrays* lastSent = nullptr;
    for (int32_t g = 0; g < groupCount; ++g) {
        const MeshArrays& group = groups[g];
        int32_t count = group.vertexCount;
        if (count > 0) lastSent = &group;
        if (wholeTrianglesOnly) count -= count % 3;
        glBegin(GL_TRIANGLES);
        // One or two vertices after the last whole triangle are sent too; GL draws nothing for them.
        for (int32_t i = 0; i < count; ++i) {
            glTexCoord2f(group.texCoords[2 * i], group.texCoords[2 * i + 1]);
            glNormal3f(group.normals[3 * i], group.normals[3 * i + 1], group.normals[3 * i + 2]);
            glVertex3f(group.positions[3 * i], group.positions[3 * i + 1], group.positions[3 * i + 2]);
        }
        glEnd();
    }
    // The driver's list compiler joins the groups into one run of triangles, where a group's leftover
    // vertices would start a wrong triangle; so they stay out, and only what they leave behind is
    // kept: the last vertex's texture coordinate and normal as the current ones.
    if (wholeTrianglesOnly && lastSent != nullptr) {
        const int32_t i = lastSent->vertexCount - 1;
        glTexCoord2f(lastSent->texCoords[2 * i], lastSent->texCoords[2 * i + 1]);
        glNormal3f(lastSent->normals[3 * i], lastSent->normals[3 * i + 1], lastSent->normals[3 * i + 2]);
    }
}

// Text is only blended in overlay space and the pen is set the same way for both text paths.
void beginText(const TextPlacement& at) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(at.x, at.y, 0);
    glScalef(at.scaleX, at.scaleY, at.scaleZ);
}

void endText() {
    glPopMatrix();
    glDisable(GL_BLEND);
}

}  // namespace

// A display list, which the driver replays with less work on the game's thread than the same vertices
// sent one by one.
MeshHandle renderBuildMesh(const MeshArrays* groups, int32_t groupCount) {
    const GLuint list = glGenLists(1);
    if (list == 0) return 0;
    glNewList(list, GL_COMPILE);
    sendTriangles(groups, groupCount, true);
    glEndList();
    return list;
}

void renderDrawMesh(MeshHandle mesh) {
    glCallList(mesh);
}

void renderDeleteMesh(MeshHandle mesh) {
    if (mesh != 0) glDeleteLists(mesh, 1);
}

void renderDrawTriangles(const MeshArrays* groups, int32_t groupCount) {
    sendTriangles(groups, groupCount, false);
}

void renderDrawQuads(const float* positions, const float* texCoords, int32_t cornerCount) {
    glBegin(GL_QUADS);
    for (int32_t i = 0; i < cornerCount; ++i) {
        if (texCoords) glTexCoord2f(texCoords[2 * i], texCoords[2 * i + 1]);
        glVertex3f(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
    }
    glEnd();
}

// One display list a glyph, each ending with the pen's move, so a line is one call of its bytes.
GlyphSetHandle renderBuildGlyphs(const float* positions, const float* texCoords, float advance) {
    const GLuint base = glGenLists(256);
    for (GLuint c = 0; c < 256; ++c) {
        glNewList(base + c, GL_COMPILE);
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            glTexCoord2f(texCoords[8 * c + 2 * k], texCoords[8 * c + 2 * k + 1]);
            glVertex2f(positions[8 * c + 2 * k], positions[8 * c + 2 * k + 1]);
        }
        glEnd();
        glTranslatef(advance, 0, 0);
        glEndList();
    }
    return base;
}

void renderDrawGlyphs(GlyphSetHandle glyphs, const TextPlacement& at, const char* text, int32_t length) {
    beginText(at);
    glListBase(glyphs);
    glCallLists(GLsizei(length), GL_UNSIGNED_BYTE, text);
    endText();
}

void renderDrawTextQuads(const TextPlacement& at, const float* positions, const float* texCoords,
                         int32_t cornerCount) {
    beginText(at);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, positions);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glDrawArrays(GL_QUADS, 0, GLsizei(cornerCount));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    endText();
}

}  // namespace gl1
