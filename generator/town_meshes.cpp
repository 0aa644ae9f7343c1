// Builds the town from the street grid: one quad per street piece, junction, plaza and grass block.
#include "town_meshes.h"

#include <cmath>

#include "mesh_builder.h"
#include "town_layout.h"
#include "town_textures.h"

namespace {

// The grass lies a hair below the road and reaches under its kerbs, so that a low eye looking past a
// road's edge still meets grass: from 27 above the road, a line of sight grazing the edge 6000 away
// (the far plane) sinks GRASS_DROP lower within 6000 / 27 * GRASS_DROP = 11 units.
constexpr float GRASS_DROP = 0.05f;
constexpr float GRASS_TUCK = 12.0f;
const Vec3 UP = {0, 1, 0};

// A flat rectangle facing up at height y, with its own corner texture coordinates.
void groundQuad(MeshBuilder* mesh, const Rect& r, float y, Uv a, Uv b, Uv c, Uv d) {
    mesh->facingQuad({r.x0, y, r.z0}, {r.x1, y, r.z0}, {r.x1, y, r.z1}, {r.x0, y, r.z1}, a, b, c, d, UP);
}

// A street piece: s runs across the street, t along it, continuous from piece to piece.
void streetPiece(MeshBuilder* mesh, const Rect& r, bool alongZ) {
    const UvRect& uv = ROAD_STREET_UV;
    if (alongZ) {
        float centre = (r.x0 + r.x1) / 2;
        float s0 = uv.s0 + (r.x0 - (centre - STREET_WIDTH / 2)) / STREET_WIDTH * (uv.s1 - uv.s0);
        float s1 = uv.s0 + (r.x1 - (centre - STREET_WIDTH / 2)) / STREET_WIDTH * (uv.s1 - uv.s0);
        float t0 = r.z0 / ROAD_REPEAT, t1 = r.z1 / ROAD_REPEAT;
        groundQuad(mesh, r, 0, {s0, t0}, {s1, t0}, {s1, t1}, {s0, t1});
    } else {
        float t0 = r.x0 / ROAD_REPEAT, t1 = r.x1 / ROAD_REPEAT;
        groundQuad(mesh, r, 0, {uv.s0, t0}, {uv.s0, t1}, {uv.s1, t1}, {uv.s1, t0});
    }
}

void wholeRegion(MeshBuilder* mesh, const Rect& r, const UvRect& uv) {
    groundQuad(mesh, r, 0, uv.at(0, 0), uv.at(1, 0), uv.at(1, 1), uv.at(0, 1));
}

void grassPiece(MeshBuilder* mesh, const Rect& r) {
    auto uv = [](float x, float z) { return Uv{x / GRASS_REPEAT, z / GRASS_REPEAT}; };
    groundQuad(mesh, r, -GRASS_DROP, uv(r.x0, r.z0), uv(r.x1, r.z0), uv(r.x1, r.z1), uv(r.x0, r.z1));
}

void boxWithUv(MeshBuilder* mesh, Vec3 lo, Vec3 hi, const UvRect& uv, unsigned faces = ALL_BOX_FACES) {
    Uv corners[6][4];
    for (auto& face : corners) fillFaceUv(face, uv);
    mesh->box(lo, hi, corners, faces);
}

constexpr unsigned SIDES_ONLY = ALL_BOX_FACES & ~boxFaceBit(BOX_TOP) & ~boxFaceBit(BOX_BOTTOM);

}  // namespace

MeshFile makeRoadMesh() {
    MeshBuilder mesh;
    const float h = STREET_WIDTH / 2;
    for (int i = 0; i < STREET_COLUMNS; ++i)
        for (int j = 0; j < STREET_ROWS; ++j) {
            float x = columnX(i), z = rowZ(j);
            wholeRegion(&mesh, {x - h, z - h, x + h, z + h}, ROAD_JUNCTION_UV);
            // The street pieces toward the next column and the next row, less the plaza.
            if (j + 1 < STREET_ROWS)
                for (const Rect& piece : outsideStartArea({x - h, z + h, x + h, rowZ(j + 1) - h}))
                    streetPiece(&mesh, piece, true);
            if (i + 1 < STREET_COLUMNS)
                for (const Rect& piece : outsideStartArea({x + h, z - h, columnX(i + 1) - h, z + h}))
                    streetPiece(&mesh, piece, false);
        }
    wholeRegion(&mesh, START_PLAZA, ROAD_PLAZA_UV);
    wholeRegion(&mesh, START_BOULEVARD, ROAD_BOULEVARD_UV);
    return mesh.build();
}

MeshFile makeGrassMesh() {
    MeshBuilder mesh;
    const float h = STREET_WIDTH / 2;
    for (int i = 0; i + 1 < STREET_COLUMNS; ++i)
        for (int j = 0; j + 1 < STREET_ROWS; ++j) {
            const float in = h - GRASS_TUCK;
            Rect block = {columnX(i) + in, rowZ(j) + in, columnX(i + 1) - in, rowZ(j + 1) - in};
            for (const Rect& piece : outsideStartArea(block, GRASS_TUCK)) grassPiece(&mesh, piece);
        }
    // The open country around the town, out toward the far plane.
    Rect town = streetGridArea();
    town = {town.x0 + GRASS_TUCK, town.z0 + GRASS_TUCK, town.x1 - GRASS_TUCK, town.z1 - GRASS_TUCK};
    for (const Rect& piece : subtract(GROUND_AREA, town)) grassPiece(&mesh, piece);
    return mesh.build();
}

MeshFile makeLogoMesh() {
    // A gantry across the start plaza, ahead of the cars, its legs on the grass beside it. It carries
    // the game's name twice, on both faces: one banner over the player's car, which the menu camera
    // faces first, and one over the last car, so the pair sits square over the plaza.
    MeshBuilder mesh;
    const float z = -140;
    const float left = START_PLAZA.x0 - 56, right = START_PLAZA.x1 + 56;
    boxWithUv(&mesh, {left - 6, 0, z - 5}, {left + 6, 88, z + 5}, LOGO_METAL_UV, SIDES_ONLY);
    boxWithUv(&mesh, {right - 6, 0, z - 5}, {right + 6, 88, z + 5}, LOGO_METAL_UV, SIDES_ONLY);
    boxWithUv(&mesh, {left - 12, 88, z - 7}, {right + 12, 98, z + 7}, LOGO_METAL_UV);
    Uv banner[6][4];
    for (auto& face : banner) fillFaceUv(face, LOGO_METAL_UV);
    fillFaceUv(banner[BOX_BACK], LOGO_BANNER_UV);
    fillFaceUv(banner[BOX_FRONT], LOGO_BANNER_UV);
    for (float centre : {0.0f, 360.0f}) {
        // Hung 2 below the beam on two rods.
        for (float x : {centre - 100, centre + 100})
            boxWithUv(&mesh, {x - 1, 86, z - 1}, {x + 1, 88, z + 1}, LOGO_METAL_UV, SIDES_ONLY);
        mesh.box({centre - 120, 41, z - 2}, {centre + 120, 86, z + 2}, banner);
    }
    return mesh.build();
}

MeshFile makeFenceMesh() {
    MeshBuilder mesh;
    const float road = 50;  // the fence is drawn 50 units lower than the road
    const Rect& f = FENCE_LINE;
    const float post = 3, rail = 1.5f;
    const UvRect none = {0, 0, 0, 0};
    const float railHeights[3] = {road + 30, road + 52, road + 74};
    // Rails along the four sides, then posts at most 700 apart.
    for (float y : railHeights) {
        boxWithUv(&mesh, {f.x0, y, f.z0 - rail}, {f.x1, y + 4, f.z0 + rail}, none);
        boxWithUv(&mesh, {f.x0, y, f.z1 - rail}, {f.x1, y + 4, f.z1 + rail}, none);
        boxWithUv(&mesh, {f.x0 - rail, y, f.z0 + rail}, {f.x0 + rail, y + 4, f.z1 - rail}, none);
        boxWithUv(&mesh, {f.x1 - rail, y, f.z0 + rail}, {f.x1 + rail, y + 4, f.z1 - rail}, none);
    }
    auto postAt = [&](float x, float z) {
        boxWithUv(&mesh, {x - post, road - 10, z - post}, {x + post, road + 82, z + post}, none,
                  ALL_BOX_FACES & ~boxFaceBit(BOX_BOTTOM));
    };
    const int alongX = int(std::ceil((f.x1 - f.x0) / 700)), alongZ = int(std::ceil((f.z1 - f.z0) / 700));
    for (int k = 0; k <= alongX; ++k) {
        float x = f.x0 + (f.x1 - f.x0) * k / alongX;
        postAt(x, f.z0);
        postAt(x, f.z1);
    }
    for (int k = 1; k < alongZ; ++k) {
        float z = f.z0 + (f.z1 - f.z0) * k / alongZ;
        postAt(f.x0, z);
        postAt(f.x1, z);
    }
    return mesh.build();
}

MeshFile makeMineMesh() {
    MeshBuilder mesh;
    const Vec3 centre = {0, 4, 0};
    const float radius = 3.6f;
    const int sides = 8;
    const Vec3 top = {0, centre.y + radius, 0}, bottom = {0, centre.y - radius * 0.9f, 0};
    auto ring = [&](int k) {
        float a = 6.2831853f * k / sides;
        return Vec3{radius * std::cos(a), centre.y, radius * std::sin(a)};
    };
    // Texture coordinates do not matter: the mine is drawn with generated sphere-map coordinates.
    const Uv uv = {0.5f, 0.5f};
    for (int k = 0; k < sides; ++k) {
        mesh.radialTriangle(top, ring(k), ring(k + 1), uv, uv, uv, centre);
        mesh.radialTriangle(bottom, ring(k), ring(k + 1), uv, uv, uv, centre);
    }
    // Five spikes: four sideways between the ring's corners, one straight up.
    auto spike = [&](Vec3 direction) {
        Vec3 d = normalized(direction);
        Vec3 side = normalized(std::fabs(d.y) > 0.9f ? cross(d, {1, 0, 0}) : cross(d, {0, 1, 0}));
        Vec3 other = cross(d, side);
        Vec3 base = centre + d * (radius * 0.7f), tip = centre + d * (radius + 2.8f);
        Vec3 corners[3];
        for (int i = 0; i < 3; ++i) {
            float a = 6.2831853f * i / 3;
            corners[i] = base + side * (0.9f * std::cos(a)) + other * (0.9f * std::sin(a));
        }
        for (int i = 0; i < 3; ++i) {
            Vec3 a = corners[i], b = corners[(i + 1) % 3];
            mesh.facingTriangle(a, b, tip, uv, uv, uv, (a + b) * 0.5f - base);
        }
    };
    for (int k = 0; k < 4; ++k) {
        float a = 6.2831853f * (k + 0.5f) / 4;
        spike({std::cos(a), 0.15f, std::sin(a)});
    }
    spike({0, 1, 0});
    return mesh.build();
}
