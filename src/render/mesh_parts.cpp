// Splitting a mesh into runs of triangles with boxes, and the test that leaves a run out of a draw.
#include "render/mesh_parts.h"

#include <algorithm>
#include <cmath>

std::vector<MeshPart> splitIntoParts(const MeshArrays* groups, int32_t groupCount) {
    std::vector<MeshPart> parts;
    int32_t first = 0;
    for (int32_t g = 0; g < groupCount; ++g) {
        const MeshArrays& group = groups[g];
        const int32_t whole = group.vertexCount - group.vertexCount % 3;
        for (int32_t start = 0; start < whole; start += 3 * PART_TRIANGLES) {
            MeshPart part = {first + start, std::min(3 * PART_TRIANGLES, whole - start), {}};
            for (int32_t i = start; i < start + part.vertexCount; ++i)
                for (int axis = 0; axis < 3; ++axis) {
                    const float v = group.positions[3 * i + axis];
                    if (i == start || v < part.box[2 * axis]) part.box[2 * axis] = v;
                    if (i == start || v > part.box[2 * axis + 1]) part.box[2 * axis + 1] = v;
                }
            parts.push_back(part);
        }
        first += whole;
    }
    return parts;
}

bool lastAttributes(const MeshArrays* groups, int32_t groupCount, float normal[3], float texCoord[2]) {
    for (int32_t g = groupCount - 1; g >= 0; --g) {
        const MeshArrays& group = groups[g];
        if (group.vertexCount <= 0) continue;
        const int32_t i = group.vertexCount - 1;
        for (int k = 0; k < 3; ++k) normal[k] = group.normals[3 * i + k];
        for (int k = 0; k < 2; ++k) texCoord[k] = group.texCoords[2 * i + k];
        return true;
    }
    return false;
}

bool boxOutsideView(const float clip[16], const float box[6]) {
    // Each side of the view volume is a plane in clip space (x <= w, -w <= x, and so on for y and z),
    // and clip space is linear in the box's corners: if all eight corners are beyond one side, so is
    // the box. The margin, from the size of the terms summed, covers the rounding of this arithmetic
    // and of the vertex stage's, which may sum in another order, many times over.
    bool beyond[6] = {true, true, true, true, true, true};
    for (int corner = 0; corner < 8; ++corner) {
        const float p[3] = {box[corner & 1], box[2 + ((corner >> 1) & 1)], box[4 + ((corner >> 2) & 1)]};
        float c[4], size[4];
        for (int row = 0; row < 4; ++row) {
            const float terms[4] = {clip[row] * p[0], clip[4 + row] * p[1], clip[8 + row] * p[2],
                                    clip[12 + row]};
            c[row] = terms[0] + terms[1] + terms[2] + terms[3];
            size[row] = std::fabs(terms[0]) + std::fabs(terms[1]) + std::fabs(terms[2]) + std::fabs(terms[3]);
        }
        for (int axis = 0; axis < 3; ++axis) {
            const float margin = 1e-5f * (size[axis] + size[3]) + 1e-6f;
            if (c[axis] <= c[3] + margin) beyond[2 * axis] = false;
            if (c[axis] >= -c[3] - margin) beyond[2 * axis + 1] = false;
        }
    }
    return std::any_of(beyond, beyond + 6, [](bool b) { return b; });
}

void visibleRanges(const std::vector<MeshPart>& parts, const float clip[16], std::vector<int32_t>* ranges) {
    ranges->clear();
    for (const MeshPart& part : parts) {
        if (boxOutsideView(clip, part.box)) continue;
        if (!ranges->empty() && ranges->end()[-2] + ranges->back() == part.firstVertex)
            ranges->back() += part.vertexCount;
        else
            ranges->insert(ranges->end(), {part.firstVertex, part.vertexCount});
    }
}

void multiplyMatrices(const float a[16], const float b[16], float out[16]) {
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
            out[col * 4 + row] = sum;
        }
}
