// Builds the race's marks: the guide arrow, the pick-up marker's starburst and the spiked mine.
#include "guide_meshes.h"

#include <cmath>
#include <utility>
#include <vector>

#include "mesh_builder.h"

namespace {

constexpr float PI = 3.14159265f;
const Vec3 UP = {0, 1, 0};
// Every mark is drawn with generated sphere-map coordinates: its own texture coordinates are unused.
const Uv NO_UV = {0.5f, 0.5f};

// A spike from `base` (a point inside the body) out to `tip`, with `sides` faces around it, each
// facing out of the spike. `normalOf` gives the stored normal for a face's outward direction.
template <typename NormalOf>
void spike(MeshBuilder* mesh, Vec3 base, Vec3 tip, float radius, int sides, NormalOf normalOf) {
    const Vec3 axis = normalized(tip - base);
    const Vec3 side = normalized(std::fabs(axis.y) > 0.9f ? cross(axis, {1, 0, 0}) : cross(axis, UP));
    const Vec3 other = cross(axis, side);
    std::vector<Vec3> ring;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * PI * float(i) / float(sides);
        ring.push_back(base + side * (radius * std::cos(a)) + other * (radius * std::sin(a)));
    }
    for (int i = 0; i < sides; ++i) {
        Vec3 a = ring[size_t(i)], b = ring[size_t((i + 1) % sides)], c = tip;
        Vec3 face = cross(b - a, c - a);
        if (dot(face, (a + b) * 0.5f - base) < 0) {
            std::swap(a, b);
            face = -face;
        }
        const Vec3 n = normalOf(normalized(face));
        mesh->triangle(a, b, c, n, n, n, NO_UV, NO_UV, NO_UV);
    }
}

// The twelve corners of an icosahedron on the unit sphere, and its twenty faces.
std::vector<Vec3> icosahedronCorners() {
    const float g = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Vec3> corners = {{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                                 {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
    for (Vec3& c : corners) c = normalized(c);
    return corners;
}
const int ICOSAHEDRON_FACES[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                      {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                      {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                      {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};

}  // namespace

MeshFile makeArrowMesh() {
    MeshBuilder mesh;
    // The outline in (x, z), round the arrow: a broad head toward -z, a wide shaft back over the roof.
    const std::vector<std::pair<float, float>> outline = {
        {-ARROW_SHAFT_HALF_WIDTH, ARROW_TAIL_Z},
        {ARROW_SHAFT_HALF_WIDTH, ARROW_TAIL_Z},
        {ARROW_SHAFT_HALF_WIDTH, ARROW_NECK_Z},
        {ARROW_HEAD_HALF_WIDTH, ARROW_NECK_Z},
        {0.0f, ARROW_TIP_Z},
        {-ARROW_HEAD_HALF_WIDTH, ARROW_NECK_Z},
        {-ARROW_SHAFT_HALF_WIDTH, ARROW_NECK_Z},
    };
    auto at = [&](size_t i, float y) { return Vec3{outline[i].first, ARROW_LOW_Y + y, outline[i].second}; };
    // The shaft's top is flat; the head's is a low pyramid, its point over the head's middle, so that a
    // camera behind, ahead or beside the arrow always meets one of its slopes face on.
    const float top = ARROW_THICKNESS;
    mesh.facingQuad(at(0, top), at(1, top), at(2, top), at(6, top), NO_UV, NO_UV, NO_UV, NO_UV, UP);
    const Vec3 peak = {0, ARROW_LOW_Y + top + ARROW_HEAD_RISE, (2 * ARROW_NECK_Z + ARROW_TIP_Z) / 3};
    const Vec3 left = at(5, top), right = at(3, top), tip = at(4, top);
    for (const auto& [a, b] : {std::pair{left, right}, std::pair{right, tip}, std::pair{tip, left}}) {
        const Vec3 middle = (a + b) * 0.5f;
        mesh.facingTriangle(a, b, peak, NO_UV, NO_UV, NO_UV,
                            Vec3{middle.x - peak.x, 0, middle.z - peak.z} + UP);
    }
    // No underside: the arrow turns about the car's origin, so when it points back it swings over the
    // roof-level camera 25 behind the car, which then sees the outline of its sides from within instead
    // of a slab over the whole picture. Every other view looks down on it.
    float area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        auto [x0, z0] = outline[i];
        auto [x1, z1] = outline[(i + 1) % outline.size()];
        area += x0 * z1 - x1 * z0;
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        const size_t j = (i + 1) % outline.size();
        // The outside of an edge is on its right when the outline turns positively in (x, z).
        const float ex = outline[j].first - outline[i].first, ez = outline[j].second - outline[i].second;
        const Vec3 out = area > 0 ? Vec3{ez, 0, -ex} : Vec3{-ez, 0, ex};
        // Each side twice, facing out and facing in: from under the arrow its outline still shows.
        for (const Vec3 facing : {out, -out})
            mesh.facingQuad(at(i, 0), at(j, 0), at(j, top), at(i, top), NO_UV, NO_UV, NO_UV, NO_UV, facing);
    }
    return mesh.build();
}

MeshFile makeMarkerMesh() {
    // A glowing icosahedron with a spike out of every corner and every face: the same star from every
    // side, whichever way it tumbles.
    MeshBuilder mesh;
    const std::vector<Vec3> corners = icosahedronCorners();
    const Vec3 centre = {0, 0, 0};
    for (const auto& f : ICOSAHEDRON_FACES) {
        const Vec3 a = corners[size_t(f[0])] * MARKER_CORE_RADIUS,
                   b = corners[size_t(f[1])] * MARKER_CORE_RADIUS,
                   c = corners[size_t(f[2])] * MARKER_CORE_RADIUS;
        mesh.radialTriangle(a, b, c, NO_UV, NO_UV, NO_UV, centre);
    }
    auto own = [](Vec3 n) { return n; };
    for (const Vec3& corner : corners)
        spike(&mesh, corner * (MARKER_CORE_RADIUS * 0.6f), corner * MARKER_TIP_RADIUS, MARKER_SPIKE_RADIUS, 3,
              own);
    for (const auto& f : ICOSAHEDRON_FACES) {
        const Vec3 d = normalized(corners[size_t(f[0])] + corners[size_t(f[1])] + corners[size_t(f[2])]);
        spike(&mesh, d * (MARKER_CORE_RADIUS * 0.5f), d * (MARKER_TIP_RADIUS * 0.72f),
              MARKER_SPIKE_RADIUS * 0.7f, 3, own);
    }
    return mesh.build();
}

MeshFile makeMineMesh() {
    // The mine is unlit and takes its shade from the marker's sphere map, which is dark where normals
    // lying flat land for a camera looking down at a shallow angle, and bright where upward ones land.
    // So the body's normals lie flat (a dark drum) and the spikes' lean upward (bright points).
    MeshBuilder mesh;
    const int sides = 8;
    const float bodyY = MINE_BODY_HEIGHT * 0.5f;
    auto rim = [&](int k, float radius, float y) {
        const float a = 2 * PI * (float(k) + 0.5f) / float(sides);
        return Vec3{radius * std::cos(a), y, radius * std::sin(a)};
    };
    auto flatNormal = [](Vec3 p) { return normalized(Vec3{p.x, 0, p.z}); };
    const Vec3 top = {0, MINE_BODY_HEIGHT, 0}, bottom = {0, 0.3f, 0};
    for (int k = 0; k < sides; ++k) {
        // Upper and lower cone of a squat bicone; each corner's normal points straight out sideways.
        const Vec3 a = rim(k, MINE_BODY_RADIUS, bodyY), b = rim(k + 1, MINE_BODY_RADIUS, bodyY);
        const Vec3 mid = normalized(flatNormal(a) + flatNormal(b));
        for (Vec3 apex : {top, bottom}) {
            Vec3 p = a, q = b;
            if (dot(cross(q - p, apex - p), mid) < 0) std::swap(p, q);
            mesh.triangle(p, q, apex, flatNormal(p), flatNormal(q), mid, NO_UV, NO_UV, NO_UV);
        }
    }
    // The stored normal of a spike face: its own direction pulled upward, still on the visible side.
    auto upward = [](Vec3 n) {
        const float lift = n.y > -0.6f ? 1.5f : 0.9f / -n.y;
        return normalized(n + UP * lift);
    };
    const Vec3 core = {0, bodyY, 0};
    for (int k = 0; k < MINE_SPIKES; ++k) {
        const float a = 2 * PI * float(k) / float(MINE_SPIKES);
        const Vec3 out = normalized(Vec3{std::cos(a), MINE_SPIKE_RISE, std::sin(a)});
        spike(&mesh, core + out * (MINE_BODY_RADIUS * 0.55f), core + out * MINE_SPIKE_REACH,
              MINE_SPIKE_RADIUS, 3, upward);
    }
    spike(&mesh, core, core + UP * (MINE_SPIKE_REACH * 0.85f), MINE_SPIKE_RADIUS, 3, upward);
    return mesh.build();
}
