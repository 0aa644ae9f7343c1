// The GL 1.x back end: meshes as display lists (immediate mode without one), quads and glyph lists.
#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "render/gl1/gl1.h"
#include "render/mesh_parts.h"

namespace gl1 {

namespace {

// Immediate mode: every vertex is sent, one or two after a group's last whole triangle too (GL draws
// nothing for them, and the last one's texture coordinate and normal stay current).
void sendTriangles(const MeshArrays* groups, int32_t groupCount) {
    for (int32_t g = 0; g < groupCount; ++g) {
        const MeshArrays& group = groups[g];
        glBegin(GL_TRIANGLES);
        for (int32_t i = 0; i < group.vertexCount; ++i) {
            glTexCoord2f(group.texCoords[2 * i], group.texCoords[2 * i + 1]);
            glNormal3f(group.normals[3 * i], group.normals[3 * i + 1], group.normals[3 * i + 2]);
            glVertex3f(group.positions[3 * i], group.positions[3 * i + 1], group.positions[3 * i + 2]);
        }
        glEnd();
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

namespace {
// A mesh as one display list a run of triangles; the driver replays a list with less work on the game's
// thread than the same vertices sent one by one.
struct ListMesh {
    GLuint firstList = 0;
    std::vector<MeshPart> parts;
    bool leavesAttributes = false;  // a last vertex whose texture coordinate and normal stay current
    float lastTexCoord[2] = {0, 0};
    float lastNormal[3] = {0, 0, 1};
};
std::vector<ListMesh> listMeshes;  // handle - 1
}  // namespace

MeshHandle renderBuildMesh(const MeshArrays* groups, int32_t groupCount) {
    ListMesh mesh;
    mesh.parts = splitIntoParts(groups, groupCount);
    mesh.firstList = glGenLists(GLsizei(std::max<size_t>(1, mesh.parts.size())));
    if (mesh.firstList == 0) return 0;
    // Each run's triangles, found by their place in the groups' whole triangles.
    int32_t groupStart = 0, g = 0;
    for (size_t p = 0; p < mesh.parts.size(); ++p) {
        const MeshPart& part = mesh.parts[p];
        while (part.firstVertex >= groupStart + groups[g].vertexCount - groups[g].vertexCount % 3) {
            groupStart += groups[g].vertexCount - groups[g].vertexCount % 3;
            ++g;
        }
        MeshArrays run = groups[g];
        const int32_t offset = part.firstVertex - groupStart;
        run.positions += 3 * offset;
        run.normals += 3 * offset;
        run.texCoords += 2 * offset;
        run.vertexCount = part.vertexCount;
        glNewList(mesh.firstList + GLuint(p), GL_COMPILE);
        sendTriangles(&run, 1);
        glEndList();
    }
    mesh.leavesAttributes = lastAttributes(groups, groupCount, mesh.lastNormal, mesh.lastTexCoord);
    listMeshes.push_back(mesh);
    return MeshHandle(listMeshes.size());
}

void renderDrawMesh(MeshHandle handle) {
    if (handle == 0 || handle > listMeshes.size()) return;
    const ListMesh& mesh = listMeshes[handle - 1];
    if (mesh.firstList == 0) return;
    float projection[16], modelView[16], clip[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    multiplyMatrices(projection, modelView, clip);
    for (size_t p = 0; p < mesh.parts.size(); ++p)
        if (!boxOutsideView(clip, mesh.parts[p].box)) glCallList(mesh.firstList + GLuint(p));
    if (mesh.leavesAttributes) {
        glTexCoord2f(mesh.lastTexCoord[0], mesh.lastTexCoord[1]);
        glNormal3f(mesh.lastNormal[0], mesh.lastNormal[1], mesh.lastNormal[2]);
    }
}

void renderDeleteMesh(MeshHandle handle) {
    if (handle == 0 || handle > listMeshes.size()) return;
    ListMesh& mesh = listMeshes[handle - 1];
    if (mesh.firstList != 0) glDeleteLists(mesh.firstList, GLsizei(std::max<size_t>(1, mesh.parts.size())));
    mesh = ListMesh();
}

void renderDrawTriangles(const MeshArrays* groups, int32_t groupCount) {
    sendTriangles(groups, groupCount);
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
