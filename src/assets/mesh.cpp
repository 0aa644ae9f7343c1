// Loading a Mesh through the mesh file reader, compiling it into a display list, and drawing it.
#include "assets/mesh.h"

#include <GL/gl.h>

#include <string>

#include "platform/gl_window.h"

bool Mesh::loadFromFile(const char* path) {
    MeshFile file;
    MeshReadResult result = readMeshFile(path, &file);
    if (result != MESH_READ_OK) {
        groups.clear();
        groupCount = 0;
        compile();  // an earlier load's list must not draw on
        std::string text =
            result == MESH_READ_OPEN_FAILED     ? "Failed to open mesh file " + std::string(path) + "."
            : result == MESH_READ_OUT_OF_MEMORY ? "Out of memory for mesh file " + std::string(path) + "."
                                                : "Damaged mesh file " + std::string(path) + ".";
        glWindow.showWarning(text.c_str());
        return false;
    }
    groups = std::move(file.groups);
    groupCount = int32_t(groups.size());
    compile();
    return true;
}

void Mesh::sendVertices(bool wholeTrianglesOnly) const {
    const MeshGroup* lastSent = nullptr;
    for (const MeshGroup& group : groups) {
        int32_t count = group.vertexCount();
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
        const int32_t i = lastSent->vertexCount() - 1;
        glTexCoord2f(lastSent->texCoords[2 * i], lastSent->texCoords[2 * i + 1]);
        glNormal3f(lastSent->normals[3 * i], lastSent->normals[3 * i + 1], lastSent->normals[3 * i + 2]);
    }
}

void Mesh::compile() {
    if (displayList != 0) glDeleteLists(displayList, 1);
    displayList = groups.empty() ? 0 : glGenLists(1);
    if (displayList == 0) return;
    glNewList(displayList, GL_COMPILE);
    sendVertices(true);
    glEndList();
}

void Mesh::draw(TextureId texture) const {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (displayList != 0)
        glCallList(displayList);
    else
        sendVertices(false);
    glColor3f(1, 1, 1);
    glDisable(GL_CULL_FACE);
}
