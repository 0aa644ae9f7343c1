// The Mesh object: a static triangle model read from a .bin file, drawn with a caller-chosen texture.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/mesh_file.h"
#include "assets/texture_loader.h"
#include "render/render.h"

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
    // The groups built at load into the back end of the context current then: drawn from there with less
    // work on the game's thread than the same vertices sent one by one. 0 for an empty mesh or when no
    // context was current; draw then sends the vertices as they stand, with the same pixels and the same
    // current attributes afterwards.
    MeshHandle built = 0;
    // (Re)builds the groups into `built`; loadFromFile does it, and groups changed later are drawn as
    // they were built until this runs again.
    void build();

private:
    std::vector<MeshArrays> arrays() const;
};
