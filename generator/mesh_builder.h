// Collects triangles for one .bin mesh, keeping every visible face counter-clockwise seen from outside.
#pragma once

#include <vector>

#include "assets/mesh_file.h"
#include "vec3.h"

// Faces of `box`, in the order of its uv table. Each face's corners run counter-clockwise seen
// from outside, starting at the corner that is lowest on the picture's left.
enum BoxFace { BOX_RIGHT, BOX_LEFT, BOX_TOP, BOX_BOTTOM, BOX_BACK, BOX_FRONT };
constexpr unsigned ALL_BOX_FACES = 0x3F;
constexpr unsigned boxFaceBit(BoxFace face) {
    return 1u << face;
}

// The game culls the faces that are clockwise on screen, so a face is wound counter-clockwise
// as seen from the side its normal points to.
class MeshBuilder {
public:
    MeshBuilder() { groups_.emplace_back(); }

    // A triangle with its own vertex normals; the corners must already be counter-clockwise
    // seen from the side the normals point to.
    void triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 na, Vec3 nb, Vec3 nc, Uv ua, Uv ub, Uv uc);
    // A flat triangle facing `outward`: the corners are swapped if their winding faces the other way.
    void facingTriangle(Vec3 a, Vec3 b, Vec3 c, Uv ua, Uv ub, Uv uc, Vec3 outward);
    // A flat planar quad a-b-c-d (in order around its edge) facing `outward`.
    void facingQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Uv ua, Uv ub, Uv uc, Uv ud, Vec3 outward);
    // A triangle of a round shape: wound to face away from `centre`, its vertex normals pointing
    // from `centre` through each corner, so it shades (and reflects) smoothly.
    void radialTriangle(Vec3 a, Vec3 b, Vec3 c, Uv ua, Uv ub, Uv uc, Vec3 centre);
    // An axis-aligned box; `faceUv` gives each face's four corner coordinates (see BoxFace), and
    // `faces` which faces to make (bits 1 << BoxFace), leaving out those another part hides.
    void box(Vec3 lo, Vec3 hi, const Uv faceUv[6][4], unsigned faces = ALL_BOX_FACES);

    // Starts a new group; later triangles go there.
    void newGroup() { groups_.emplace_back(); }
    int triangleCount() const;
    MeshFile build() const;

private:
    std::vector<MeshGroup> groups_;
};

// Fills a face's corners with a whole rectangle.
void fillFaceUv(Uv corners[4], UvRect rect);
