// Builds the arrow as an extruded outline and the marker as a low-poly ring.
#include "guide_meshes.h"

#include <cmath>
#include <vector>

#include "mesh_builder.h"

MeshFile makeArrowMesh() {
    MeshBuilder mesh;
    const float half = 1.0f;  // half the thickness
    // The outline in (x, z), going round the arrow: shaft at the back, head toward -z.
    const std::vector<std::pair<float, float>> outline = {
        {-1.9f, 7.5f}, {1.9f, 7.5f},   {1.9f, -1.0f},  {5.5f, -1.0f},
        {0.0f, -9.5f}, {-5.5f, -1.0f}, {-1.9f, -1.0f},
    };
    const Uv uv = {0.5f, 0.5f};  // the arrow is drawn with sphere-map coordinates
    for (float y : {half, -half}) {
        Vec3 out = {0, y, 0};
        auto at = [&](int i) { return Vec3{outline[size_t(i)].first, y, outline[size_t(i)].second}; };
        mesh.facingQuad(at(0), at(1), at(2), at(6), uv, uv, uv, uv, out);  // shaft
        mesh.facingTriangle(at(3), at(4), at(5), uv, uv, uv, out);         // head
    }
    float area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        auto [x0, z0] = outline[i];
        auto [x1, z1] = outline[(i + 1) % outline.size()];
        area += x0 * z1 - x1 * z0;
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        auto [x0, z0] = outline[i];
        auto [x1, z1] = outline[(i + 1) % outline.size()];
        // The outside of an edge is on its right when the outline turns positively in (x, z).
        float ex = x1 - x0, ez = z1 - z0;
        Vec3 out = area > 0 ? Vec3{ez, 0, -ex} : Vec3{-ez, 0, ex};
        mesh.facingQuad({x0, -half, z0}, {x1, -half, z1}, {x1, half, z1}, {x0, half, z0}, uv, uv, uv, uv,
                        out);
    }
    return mesh.build();
}

MeshFile makeMarkerMesh() {
    MeshBuilder mesh;
    const int around = 12, tube = 6;
    const float major = 7.0f, minor = 1.8f;
    const Uv uv = {0.5f, 0.5f};
    auto point = [&](int i, int j) {
        float a = 6.2831853f * i / around, b = 6.2831853f * j / tube;
        float r = major + minor * std::cos(b);
        return Vec3{r * std::cos(a), minor * std::sin(b), r * std::sin(a)};
    };
    auto centreOf = [&](int i) {
        float a = 6.2831853f * i / around;
        return Vec3{major * std::cos(a), 0, major * std::sin(a)};
    };
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < tube; ++j) {
            Vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            Vec3 na = normalized(a - centreOf(i)), nb = normalized(b - centreOf(i + 1));
            Vec3 nc = normalized(c - centreOf(i + 1)), nd = normalized(d - centreOf(i));
            // Wound so the face turns away from the tube's core.
            if (dot(cross(b - a, c - a), na + nb + nc) > 0) {
                mesh.triangle(a, b, c, na, nb, nc, uv, uv, uv);
                mesh.triangle(a, c, d, na, nc, nd, uv, uv, uv);
            } else {
                mesh.triangle(a, c, b, na, nc, nb, uv, uv, uv);
                mesh.triangle(a, d, c, na, nd, nc, uv, uv, uv);
            }
        }
    return mesh.build();
}
