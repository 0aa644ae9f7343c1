// Builds the town from the street grid: one quad per street piece, junction, plaza and grass block,
// and the low fence round it.
#include "town_meshes.h"

#include <algorithm>
#include <cmath>

#include "mesh_builder.h"
#include "random_state.h"
#include "town_layout.h"
#include "town_textures.h"

namespace {

// The grass lies a hair below the road and reaches under its kerbs, so that a low eye looking past a
// road's edge still meets grass: from 27 above the road, a line of sight grazing the edge 6000 away
// (the far plane) sinks GRASS_DROP lower within 6000 / 27 * GRASS_DROP = 11 units.
constexpr float GRASS_DROP = 0.05f;
// The country beyond the town is laid in squares of this size, each mirrored its own way.
constexpr float COUNTRY_TILE = 1500;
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

// A piece `r` of a rectangle `whole` that shows all of `uv`, mirrored across x and z as asked.
void grassPiece(MeshBuilder* mesh, const Rect& r, const Rect& whole, const UvRect& uv, bool flipX,
                bool flipZ) {
    auto at = [&](float x, float z) {
        float u = (x - whole.x0) / (whole.x1 - whole.x0), v = (z - whole.z0) / (whole.z1 - whole.z0);
        return uv.at(flipX ? 1 - u : u, flipZ ? v : 1 - v);
    };
    groundQuad(mesh, r, -GRASS_DROP, at(r.x0, r.z0), at(r.x1, r.z0), at(r.x1, r.z1), at(r.x0, r.z1));
}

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
    // Each block shows one of the designs, mirrored one of four ways, chosen by the block's own numbers.
    for (int i = 0; i + 1 < STREET_COLUMNS; ++i)
        for (int j = 0; j + 1 < STREET_ROWS; ++j) {
            RandomState random(0x51EDu + uint32_t(i) * 131u + uint32_t(j) * 7919u);
            random.next();
            const float pick = random.unit();
            const BlockDesign design = pick < 0.4f    ? BLOCK_LAWN
                                       : pick < 0.65f ? BLOCK_PARK
                                       : pick < 0.85f ? BLOCK_CAR_PARK
                                                      : BLOCK_GARDENS;
            const bool flipX = random.unit() < 0.5f, flipZ = random.unit() < 0.5f;
            const float in = h - GRASS_TUCK;
            const Rect block = {columnX(i) + in, rowZ(j) + in, columnX(i + 1) - in, rowZ(j + 1) - in};
            for (const Rect& piece : outsideStartArea(block, GRASS_TUCK))
                grassPiece(&mesh, piece, block, blockDesignUv(design), flipX, flipZ);
        }
    // The open country around the town, out toward the far plane, in squares mirrored every which way.
    Rect town = streetGridArea();
    town = {town.x0 + GRASS_TUCK, town.z0 + GRASS_TUCK, town.x1 - GRASS_TUCK, town.z1 - GRASS_TUCK};
    RandomState random(0xC0u);
    for (const Rect& piece : subtract(GROUND_AREA, town))
        for (float x = piece.x0; x < piece.x1; x += COUNTRY_TILE)
            for (float z = piece.z0; z < piece.z1; z += COUNTRY_TILE) {
                const Rect tile = {x, z, std::min(x + COUNTRY_TILE, piece.x1),
                                   std::min(z + COUNTRY_TILE, piece.z1)};
                const Rect whole = {x, z, x + COUNTRY_TILE, z + COUNTRY_TILE};
                const bool flipX = random.unit() < 0.5f, flipZ = random.unit() < 0.5f;
                grassPiece(&mesh, tile, whole, countryLawnUv(), flipX, flipZ);
            }
    return mesh.build();
}

MeshFile makeFenceMesh() {
    // A low fence of two rails, its top below the eye of every chase camera (27 above the road at the
    // lowest), so it passes behind the picture's lower part. It is drawn lit and untextured: its normals
    // lean down, away from both lights, so it shows dark where white text crosses it. Rails and posts
    // have no tops, which would face the lights whatever their normals: from above they are thin lines.
    MeshBuilder mesh;
    const float road = 50;  // the fence is drawn 50 units lower than the road
    const Rect& f = FENCE_LINE;
    const float post = 2.5f, rail = 1.5f;
    const Uv uv = {0, 0};
    auto darkBox = [&](Vec3 lo, Vec3 hi) {
        const Vec3 corners[4] = {{lo.x, 0, lo.z}, {hi.x, 0, lo.z}, {hi.x, 0, hi.z}, {lo.x, 0, hi.z}};
        const Vec3 outward[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
        const Vec3 up = {0, hi.y - lo.y, 0}, low = {0, lo.y, 0};
        for (int k = 0; k < 4; ++k) {
            Vec3 p = corners[k] + low, q = corners[(k + 1) % 4] + low;
            if (dot(cross(q - p, up), outward[k]) < 0) std::swap(p, q);
            const Vec3 n = normalized(outward[k] * 0.45f + Vec3{0, -0.9f, 0});
            mesh.triangle(p, q, q + up, n, n, n, uv, uv, uv);
            mesh.triangle(p, q + up, p + up, n, n, n, uv, uv, uv);
        }
    };
    for (float y : {road + 9, road + 19}) {
        darkBox({f.x0, y, f.z0 - rail}, {f.x1, y + 3, f.z0 + rail});
        darkBox({f.x0, y, f.z1 - rail}, {f.x1, y + 3, f.z1 + rail});
        darkBox({f.x0 - rail, y, f.z0 + rail}, {f.x0 + rail, y + 3, f.z1 - rail});
        darkBox({f.x1 - rail, y, f.z0 + rail}, {f.x1 + rail, y + 3, f.z1 - rail});
    }
    auto postAt = [&](float x, float z) {
        darkBox({x - post, road - 10, z - post}, {x + post, road + 24, z + post});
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
