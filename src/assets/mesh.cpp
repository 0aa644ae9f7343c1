// Loading a Mesh through the mesh file reader, and drawing it in immediate mode.
#include "assets/mesh.h"

#include <GL/gl.h>

#include <string>

bool Mesh::loadFromFile(const char* path) {
    MeshFile file;
    MeshReadResult result = readMeshFile(path, &file);
    if (result != MESH_READ_OK) {
        groups.clear();
        groupCount = 0;
        std::string text = result == MESH_READ_OPEN_FAILED
                               ? "Failed to open mesh file " + std::string(path) + "."
                               : "Damaged mesh file " + std::string(path) + ".";
        glWindow.showWarning(text.c_str());
        return false;
    }
    groups = std::move(file.groups);
    groupCount = int32_t(groups.size());
    return true;
}

void Mesh::draw(TextureId texture) const {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (const MeshGroup& group : groups) {
        glBegin(GL_TRIANGLES);
        // One or two vertices after the last whole triangle are sent too; GL draws nothing for them.
        for (int32_t i = 0; i < group.vertexCount(); ++i) {
            glTexCoord2f(group.texCoords[2 * i], group.texCoords[2 * i + 1]);
            glNormal3f(group.normals[3 * i], group.normals[3 * i + 1], group.normals[3 * i + 2]);
            glVertex3f(group.positions[3 * i], group.positions[3 * i + 1], group.positions[3 * i + 2]);
        }
        glEnd();
    }
    glColor3f(1, 1, 1);
    glDisable(GL_CULL_FACE);
}
