// Loading a Mesh through the mesh file reader, building it into the render back end, and drawing it.
#include "assets/mesh.h"

#include <string>

#include "platform/gl_window.h"
#include "render/render.h"

// On failure the groups are emptied and build() runs, which deletes the handle of any earlier
// load; a warning then names the file. On success the parsed groups are moved in and built.
bool Mesh::loadFromFile(const char* path) {
    MeshFile file;
    MeshReadResult result = readMeshFile(path, &file);
    if (result != MESH_READ_OK) {
        groups.clear();
        groupCount = 0;
        build();  // an earlier load's mesh must not draw on
        std::string text =
            result == MESH_READ_OPEN_FAILED     ? "Failed to open mesh file " + std::string(path) + "."
            : result == MESH_READ_OUT_OF_MEMORY ? "Out of memory for mesh file " + std::string(path) + "."
                                                : "Damaged mesh file " + std::string(path) + ".";
        glWindow.showWarning(text.c_str());
        return false;
    }
    groups = std::move(file.groups);
    groupCount = int32_t(groups.size());
    build();
    return true;
}

// Pointer views into each group's vectors, valid only while `groups` is left unchanged.
std::vector<MeshArrays> Mesh::arrays() const {
    std::vector<MeshArrays> out;
    out.reserve(groups.size());
    for (const MeshGroup& group : groups)
        out.push_back(
            {group.positions.data(), group.normals.data(), group.texCoords.data(), group.vertexCount()});
    return out;
}

// The old handle is always deleted first. An empty mesh leaves `built` at 0.
void Mesh::build() {
    renderDeleteMesh(built);
    built = 0;
    if (groups.empty()) return;
    const std::vector<MeshArrays> all = arrays();
    built = renderBuildMesh(all.data(), int32_t(all.size()));
}

void Mesh::draw(TextureId texture) const {
    renderFaceCulling(true);
    renderBindTexture(texture);
    if (built != 0) {
        renderDrawMesh(built);
    } else {
        const std::vector<MeshArrays> all = arrays();
        renderDrawTriangles(all.data(), int32_t(all.size()));
    }
    // Restores white and culling off for whatever draws next.
    renderColour(1, 1, 1);
    renderFaceCulling(false);
}
