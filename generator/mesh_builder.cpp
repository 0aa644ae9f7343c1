// Triangle collection with winding taken care of, and the box shape.
#include "mesh_builder.h"

namespace {

void push(MeshGroup& group, Vec3 p, Vec3 n, Uv uv) {
    group.positions.insert(group.positions.end(), {p.x, p.y, p.z});
    group.normals.insert(group.normals.end(), {n.x, n.y, n.z});
    group.texCoords.insert(group.texCoords.end(), {uv.s, uv.t});
}

}  // namespace

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 na, Vec3 nb, Vec3 nc, Uv ua, Uv ub, Uv uc) {
    MeshGroup& group = groups_.back();
    push(group, a, na, ua);
    push(group, b, nb, ub);
    push(group, c, nc, uc);
}

void MeshBuilder::facingTriangle(Vec3 a, Vec3 b, Vec3 c, Uv ua, Uv ub, Uv uc, Vec3 outward) {
    Vec3 n = cross(b - a, c - a);
    if (dot(n, outward) < 0) {
        std::swap(b, c);
        std::swap(ub, uc);
        n = -n;
    }
    n = normalized(n);
    triangle(a, b, c, n, n, n, ua, ub, uc);
}

void MeshBuilder::facingQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Uv ua, Uv ub, Uv uc, Uv ud, Vec3 outward) {
    // One normal for both halves, so a slightly bent quad still shades as one face.
    Vec3 n = cross(c - a, d - b);
    if (dot(n, outward) < 0) {
        std::swap(b, d);
        std::swap(ub, ud);
        n = -n;
    }
    n = normalized(n);
    triangle(a, b, c, n, n, n, ua, ub, uc);
    triangle(a, c, d, n, n, n, ua, uc, ud);
}

void MeshBuilder::radialTriangle(Vec3 a, Vec3 b, Vec3 c, Uv ua, Uv ub, Uv uc, Vec3 centre) {
    Vec3 face = cross(b - a, c - a);
    if (dot(face, (a + b + c) * (1.0f / 3) - centre) < 0) {
        std::swap(b, c);
        std::swap(ub, uc);
    }
    triangle(a, b, c, normalized(a - centre), normalized(b - centre), normalized(c - centre), ua, ub, uc);
}

void MeshBuilder::box(Vec3 lo, Vec3 hi, const Uv faceUv[6][4], unsigned faces) {
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    // Corners listed counter-clockwise from outside, bottom-left of the picture first.
    const Vec3 corners[6][4] = {
        {{x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}},  // right (+x), front of car to the right
        {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}},  // left (-x)
        {{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}},  // top, picture top toward -z
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},  // bottom
        {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},  // back (+z), seen from behind
        {{x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}},  // front (-z), seen from ahead
    };
    const Vec3 outward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        if (!(faces & (1u << f))) continue;
        const Vec3* q = corners[f];
        facingQuad(q[0], q[1], q[2], q[3], faceUv[f][0], faceUv[f][1], faceUv[f][2], faceUv[f][3],
                   outward[f]);
    }
}

int MeshBuilder::triangleCount() const {
    int count = 0;
    for (const MeshGroup& group : groups_) count += group.vertexCount() / 3;
    return count;
}

MeshFile MeshBuilder::build() const {
    MeshFile mesh;
    for (const MeshGroup& group : groups_)
        if (group.vertexCount() > 0) mesh.groups.push_back(group);
    return mesh;
}

void fillFaceUv(Uv corners[4], UvRect rect) {
    corners[0] = rect.at(0, 0);
    corners[1] = rect.at(1, 0);
    corners[2] = rect.at(1, 1);
    corners[3] = rect.at(0, 1);
}
