// Which runs of a mesh a draw leaves out: only those wholly outside the view, never one that shows.
#include "render/mesh_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The game's projection (60 degrees, 4:3, near 1, far 6000) times a camera at the origin looking
// down -z, column-major.
std::vector<float> gameClip() {
    const float f = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f), aspect = 4.0f / 3.0f;
    const float nearZ = 1.0f, farZ = 6000.0f;
    std::vector<float> m(16, 0.0f);
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (farZ + nearZ) / (nearZ - farZ);
    m[11] = -1.0f;
    m[14] = 2.0f * farZ * nearZ / (nearZ - farZ);
    return m;
}

struct BoxCase {
    const char* name;
    float box[6];
    bool outside;
};

TEST(MeshParts, OnlyBoxesWhollyBeyondOneSideAreLeftOut) {
    const BoxCase cases[] = {
        {"straight ahead", {-1, 1, -1, 1, -20, -10}, false},
        {"behind the camera", {-1, 1, -1, 1, 10, 20}, true},
        {"far to the left", {-500, -400, -1, 1, -20, -10}, true},
        {"far to the right", {400, 500, -1, 1, -20, -10}, true},
        {"high above", {-1, 1, 400, 500, -20, -10}, true},
        {"beyond the far plane", {-1, 1, -1, 1, -9000, -8000}, true},
        {"across the far plane", {-1, 1, -1, 1, -6500, -5500}, false},
        {"across the left side", {-30, 0, -1, 1, -20, -10}, false},
        {"round the camera", {-5, 5, -5, 5, -5, 5}, false},
        {"nearer than the near plane", {-0.1f, 0.1f, -0.1f, 0.1f, -0.5f, -0.2f}, true},
        // Mostly beyond the left and top sides, one corner inside the view.
        {"reaching into the top-left corner", {-30, -10, 10, 30, -20, -19}, false},
        // Beyond the left side at its near end only: the view widens with distance.
        {"along the left side, into the view", {-20, -14, -1, 1, -25, -15}, false},
    };
    const std::vector<float> clip = gameClip();
    for (const BoxCase& c : cases) EXPECT_EQ(boxOutsideView(clip.data(), c.box), c.outside) << c.name;
}

TEST(MeshParts, RunsCoverEveryWholeTriangleInOrderWithTheirBoxes) {
    // Two groups: 150 triangles and two leftover vertices, then 10 triangles; vertex i at x = i.
    std::vector<float> positions(3 * 452), normals(3 * 452, 0.0f), texCoords(2 * 452, 0.0f);
    for (int i = 0; i < 452; ++i) {
        positions[3 * i] = float(i);
        positions[3 * i + 1] = float(-i);
        positions[3 * i + 2] = 2.0f;
    }
    const MeshArrays groups[2] = {{positions.data(), normals.data(), texCoords.data(), 452},
                                  {positions.data(), normals.data(), texCoords.data(), 30}};
    const std::vector<MeshPart> parts = splitIntoParts(groups, 2);
    ASSERT_EQ(parts.size(), 4u);  // 64 + 64 + 22 triangles, then 10
    int32_t next = 0;
    for (const MeshPart& part : parts) {
        EXPECT_EQ(part.firstVertex, next);
        EXPECT_EQ(part.vertexCount % 3, 0);
        EXPECT_LE(part.vertexCount, 3 * PART_TRIANGLES);
        next += part.vertexCount;
    }
    EXPECT_EQ(next, 450 + 30);  // the first group's two leftover vertices are no triangle
    // The third run holds vertices 384..449 of the first group; the last, 0..29 of the second.
    EXPECT_FLOAT_EQ(parts[2].box[0], 384.0f);
    EXPECT_FLOAT_EQ(parts[2].box[1], 449.0f);
    EXPECT_FLOAT_EQ(parts[2].box[2], -449.0f);
    EXPECT_FLOAT_EQ(parts[2].box[3], -384.0f);
    EXPECT_FLOAT_EQ(parts[3].box[0], 0.0f);
    EXPECT_FLOAT_EQ(parts[3].box[1], 29.0f);
    EXPECT_FLOAT_EQ(parts[3].box[4], 2.0f);
    EXPECT_FLOAT_EQ(parts[3].box[5], 2.0f);
}

TEST(MeshParts, NeighbouringRunsInViewAreDrawnAsOneRange) {
    const std::vector<float> clip = gameClip();
    std::vector<MeshPart> parts;
    const float ahead[6] = {-1, 1, -1, 1, -20, -10}, behind[6] = {-1, 1, -1, 1, 10, 20};
    const float* boxes[5] = {ahead, ahead, behind, ahead, behind};
    for (int i = 0; i < 5; ++i) {
        MeshPart part = {i * 6, 6, {}};
        for (int k = 0; k < 6; ++k) part.box[k] = boxes[i][k];
        parts.push_back(part);
    }
    std::vector<int32_t> ranges;
    visibleRanges(parts, clip.data(), &ranges);
    EXPECT_EQ(ranges, (std::vector<int32_t>{0, 12, 18, 6}));
}

}  // namespace
