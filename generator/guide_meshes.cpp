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
    // Two chevrons lying flat, their points toward -z: a small one over the roof and a larger one on the
    // road ahead, each a tip, two wings and a notch between them. Their middle lines are raised a little,
    // so the two halves catch the sheen differently and read as a folded arrowhead even from low down.
    MeshBuilder mesh;
    for (const ArrowChevron& c : {ARROW_INNER, ARROW_OUTER}) {
        const Vec3 tip = {0, c.y + ARROW_RIDGE, -c.tip}, notch = {0, c.y + ARROW_RIDGE, -c.notch};
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 wing = {side * c.halfWidth, c.y, -c.wing};
            mesh.facingTriangle(tip, wing, notch, NO_UV, NO_UV, NO_UV, UP);
        }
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
    spike(&mesh, core, core + UP * (MINE_SPIKE_REACH * 1.2f), MINE_SPIKE_RADIUS, 3, upward);
    return mesh.build();
}
