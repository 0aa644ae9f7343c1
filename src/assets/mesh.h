// The Mesh object: a static triangle model read from a .bin file, drawn with a caller-chosen texture.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/mesh_file.h"
#include "assets/texture_loader.h"

class Mesh {
public:
    Mesh() = default;
    virtual ~Mesh() = default;

    // Reads the mesh file at `path` (once, at start-up). A missing or damaged file shows one warning
    // naming it and leaves the mesh empty; the result is false then.
    bool loadFromFile(const char* path);
    // Draws every group with `texture` bound: front faces culled, vertices sent as texture coordinate,
    // normal, position; leaves the colour white, culling off and the texture bound.
    void draw(TextureId texture) const;

    int32_t groupCount = 0;
    std::vector<MeshGroup> groups;
    // The groups' vertices compiled at load into a display list of the context current then: the
    // driver replays it with less work on the game's thread than the same vertices sent one by one.
    // 0 for an empty mesh or when no context was current; draw then sends the vertices in immediate
    // mode, with the same pixels and the same current attributes afterwards.
    uint32_t displayList = 0;
    // (Re)compiles the groups into displayList; loadFromFile does it, and groups changed later are
    // drawn as they were compiled until this runs again.
    void compile();

private:
    void sendVertices(bool wholeTrianglesOnly) const;
};
