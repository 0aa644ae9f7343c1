// A built mesh in runs of consecutive triangles, each with its box, so that a draw skips the runs that
// lie wholly outside the view. The runs keep the mesh's own triangle order: what is drawn, and in what
// order, is unchanged; only triangles that could not reach the screen are left out. Internal to render/.
#pragma once

#include <cstdint>
#include <vector>

#include "render/render.h"

struct MeshPart {
    int32_t firstVertex;  // in the mesh's whole triangles, groups one after another
    int32_t vertexCount;
    float box[6];  // min x, max x, min y, max y, min z, max z
};

// The runs of at most PART_TRIANGLES triangles each group's whole triangles fall into.
constexpr int32_t PART_TRIANGLES = 64;
std::vector<MeshPart> splitIntoParts(const MeshArrays* groups, int32_t groupCount);

// What a mesh's last vertex (a leftover one too) leaves current after a draw, as GL 1.x leaves it;
// false when the groups hold no vertex.
bool lastAttributes(const MeshArrays* groups, int32_t groupCount, float normal[3], float texCoord[2]);

// `clip` is projection times model-view, column-major as GL keeps it. True only when every corner of the
// box lies beyond one and the same side of the view volume (with a margin for rounding), so that nothing
// inside the box can be drawn.
bool boxOutsideView(const float clip[16], const float box[6]);

// The ranges of consecutive runs to draw, as (first vertex, vertex count) pairs, neighbours joined.
void visibleRanges(const std::vector<MeshPart>& parts, const float clip[16], std::vector<int32_t>* ranges);

// a times b, column-major 4x4.
void multiplyMatrices(const float a[16], const float b[16], float out[16]);
