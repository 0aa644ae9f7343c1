// Builds the town beyond the fence for the logo mesh: rows of buildings with shop signs, cypress trees,
// the game's banners and a ring of low hills, all textured from the logo atlas.
#include <algorithm>
#include <cmath>
#include <vector>

#include "mesh_builder.h"
#include "random_state.h"
#include "town_layout.h"
#include "town_meshes.h"
#include "town_textures.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr float FLOOR_HEIGHT = 32;  // a storey, beside a taxi 50 long

// One side of the fence seen from outside: points run along `along` from `start` for `length`, and
// `out` points away from the town. A place on the side is (u along it, v out from the fence line).
struct Side {
    Vec3 start, along, out;
    float length;
    Vec3 at(float u, float v, float y = 0) const { return start + along * u + out * v + Vec3{0, y, 0}; }
};

std::vector<Side> fenceSides() {
    const Rect& f = FENCE_LINE;
    return {
        {{f.x0, 0, f.z0}, {1, 0, 0}, {0, 0, -1}, f.x1 - f.x0},   // beyond -z, ahead of the start line
        {{f.x1, 0, f.z1}, {-1, 0, 0}, {0, 0, 1}, f.x1 - f.x0},   // beyond +z
        {{f.x0, 0, f.z1}, {0, 0, -1}, {-1, 0, 0}, f.z1 - f.z0},  // beyond -x
        {{f.x1, 0, f.z0}, {0, 0, 1}, {1, 0, 0}, f.z1 - f.z0},    // beyond +x
    };
}

// A vertical wall from a to b (on the ground) up to `height`, facing `outward`, showing the part of
// `uv` from the bottom up to `top` (0 to 1).
void wall(MeshBuilder* mesh, Vec3 a, Vec3 b, float height, const UvRect& uv, float top, Vec3 outward) {
    const Vec3 up = {0, height, 0};
    const float t1 = uv.t0 + (uv.t1 - uv.t0) * top;
    // Listed left to right as seen from outside the wall, so the picture reads the right way round.
    if (dot(cross(b - a, up), outward) < 0) std::swap(a, b);
    mesh->facingQuad(a, b, b + up, a + up, {uv.s0, uv.t0}, {uv.s1, uv.t0}, {uv.s1, t1}, {uv.s0, t1}, outward);
}

struct Building {
    const Side* side;
    float u0, u1, v0, v1, height;
    int style;
};

void building(MeshBuilder* mesh, const Building& b) {
    const Side& s = *b.side;
    const UvRect uv = facadeRect(b.style).uv();
    const float floors = b.height / FLOOR_HEIGHT;
    const float top = std::fmin(1.0f, floors / FACADE_FLOORS);
    // The front toward the town, the two ends, and the roof; the back is never seen from the town.
    wall(mesh, s.at(b.u0, b.v0), s.at(b.u1, b.v0), b.height, uv, top, -s.out);
    wall(mesh, s.at(b.u0, b.v0), s.at(b.u0, b.v1), b.height, uv, top, -s.along);
    wall(mesh, s.at(b.u1, b.v0), s.at(b.u1, b.v1), b.height, uv, top, s.along);
    const UvRect roof = ROOF_RECT.uv();
    mesh->facingQuad(s.at(b.u0, b.v0, b.height), s.at(b.u1, b.v0, b.height), s.at(b.u1, b.v1, b.height),
                     s.at(b.u0, b.v1, b.height), roof.at(0, 0), roof.at(1, 0), roof.at(1, 1), roof.at(0, 1),
                     {0, 1, 0});
}

// A shop sign over the ground floor of a building's front.
void shopSign(MeshBuilder* mesh, const Building& b, ShopSign sign) {
    const Side& s = *b.side;
    const float width = std::fmin(b.u1 - b.u0 - 10, 150), height = width / 8;
    const float u = (b.u0 + b.u1) / 2;
    const Vec3 base = s.at(u, b.v0 - 1.5f, FLOOR_HEIGHT + 2);
    const Vec3 half = s.along * (width / 2);
    const UvRect uv = shopSignRect(sign).uv();
    const Vec3 up = {0, height, 0};
    Vec3 a = base - half, c = base + half;
    // Left to right as seen from the town.
    if (dot(cross(c - a, up), -s.out) < 0) std::swap(a, c);
    mesh->facingQuad(a, c, c + up, a + up, uv.at(0, 0), uv.at(1, 0), uv.at(1, 1), uv.at(0, 1), -s.out);
}

// The game's banner on two posts, on the roof of a building, facing the town.
void banner(MeshBuilder* mesh, const Building& b) {
    const Side& s = *b.side;
    const float width = 640, height = 160, lift = 30;
    const float u = (b.u0 + b.u1) / 2, v = b.v0 + 20;
    const Vec3 half = s.along * (width / 2), up = {0, height, 0};
    const Vec3 base = s.at(u, v, b.height + lift);
    Vec3 a = base - half, c = base + half;
    if (dot(cross(c - a, up), -s.out) < 0) std::swap(a, c);
    const UvRect uv = BANNER_RECT.uv();
    mesh->facingQuad(a, c, c + up, a + up, uv.at(0, 0), uv.at(1, 0), uv.at(1, 1), uv.at(0, 1), -s.out);
    const UvRect metal = ROOF_RECT.uv();
    for (float k : {-0.4f, 0.4f}) {
        const Vec3 foot = s.at(u + k * width, v + 2, b.height);
        wall(mesh, foot - s.along * 4, foot + s.along * 4, lift, metal, 1, -s.out);
    }
}

// A cypress: a tall five-sided cone.
void tree(MeshBuilder* mesh, Vec3 foot, float height, float radius) {
    const int sides = 5;
    const Vec3 tip = foot + Vec3{0, height, 0};
    const UvRect uv = TREE_RECT.uv();
    for (int k = 0; k < sides; ++k) {
        const float a0 = 2 * PI * float(k) / sides, a1 = 2 * PI * float(k + 1) / sides;
        const Vec3 p = foot + Vec3{radius * std::cos(a0), 0, radius * std::sin(a0)};
        const Vec3 q = foot + Vec3{radius * std::cos(a1), 0, radius * std::sin(a1)};
        const Vec3 mid = (p + q) * 0.5f - foot;
        mesh->facingTriangle(p, q, tip, uv.at(0, 0), uv.at(1, 0), uv.at(0.5f, 1),
                             mid + Vec3{0, radius / height, 0});
    }
}

// The facing slopes of a ring of low hills round the town, their crest rising and falling.
void hills(MeshBuilder* mesh) {
    const float foot = 900, crest = 1500;
    const Rect& f = FENCE_LINE;
    // The ring's outline at an offset d from the fence, corners cut square.
    auto ringPoint = [&](float t, float d) {
        const float w = f.x1 - f.x0 + 2 * d, h = f.z1 - f.z0 + 2 * d, around = 2 * (w + h);
        float s = std::fmod(t, 1.0f) * around;
        const float x0 = f.x0 - d, z0 = f.z0 - d;
        if (s < w) return Vec3{x0 + s, 0, z0};
        s -= w;
        if (s < h) return Vec3{x0 + w, 0, z0 + s};
        s -= h;
        if (s < w) return Vec3{x0 + w - s, 0, z0 + h};
        s -= w;
        return Vec3{x0, 0, z0 + h - s};
    };
    const int steps = 96;
    const UvRect uv = HILL_RECT.uv();
    const Vec3 centre = {(f.x0 + f.x1) / 2, 0, (f.z0 + f.z1) / 2};
    RandomState random(0x4111u);
    std::vector<float> heights(steps);
    for (int i = 0; i < steps; ++i) {
        const float t = float(i) / steps;
        heights[size_t(i)] =
            260 + 120 * std::sin(t * 2 * PI * 7) + 90 * std::sin(t * 2 * PI * 17 + 1) + 80 * random.unit();
    }
    for (int i = 0; i < steps; ++i) {
        const float t0 = float(i) / steps, t1 = float(i + 1) / steps;
        const Vec3 a = ringPoint(t0, foot), b = ringPoint(t1, foot);
        const Vec3 c = ringPoint(t1, crest) + Vec3{0, heights[size_t((i + 1) % steps)], 0};
        const Vec3 d = ringPoint(t0, crest) + Vec3{0, heights[size_t(i)], 0};
        // Facing the town: toward the middle, and up.
        const Vec3 toward = normalized(centre - (a + b) * 0.5f) + Vec3{0, 1.2f, 0};
        const float s0 = float(i % 4) / 4, s1 = s0 + 0.25f;
        mesh->facingTriangle(a, b, c, uv.at(s0, 0), uv.at(s1, 0), uv.at(s1, 1), toward);
        mesh->facingTriangle(a, c, d, uv.at(s0, 0), uv.at(s1, 1), uv.at(s0, 1), toward);
    }
}

}  // namespace

MeshFile makeLogoMesh() {
    MeshBuilder mesh;
    RandomState random(0x5C71u);
    const std::vector<Side> sides = fenceSides();
    // The banners stand on the back row: one ahead of the start line, one to its left. Where they stand
    // the back row gives way to them and the front row stays low enough not to hide them.
    const float bannerHalf = 380;
    const Building banners[2] = {
        {&sides[0], START_COLUMN_X - FENCE_LINE.x0 - bannerHalf, START_COLUMN_X - FENCE_LINE.x0 + bannerHalf,
         SKYLINE_BACK_ROW + 40, SKYLINE_BACK_ROW + 240, 6 * FLOOR_HEIGHT, 2},
        {&sides[2], FENCE_LINE.z1 - bannerHalf, FENCE_LINE.z1 + bannerHalf, SKYLINE_BACK_ROW + 40,
         SKYLINE_BACK_ROW + 240, 6 * FLOOR_HEIGHT, 0},
    };
    auto nearBanner = [&](const Side* side, float u0, float u1) {
        for (const Building& b : banners)
            if (b.side == side && u1 > b.u0 - 60 && u0 < b.u1 + 60) return true;
        return false;
    };
    int signCount = 0;
    for (size_t k = 0; k < sides.size(); ++k) {
        const Side& s = sides[k];
        // The rows reach round the corners on the sides across x, so no gap opens there.
        const float reach = k < 2 ? SKYLINE_BACK_ROW + 260 : 0;
        // Trees first, between the fence and the front row, beyond where a chase camera can stand.
        for (float u = -reach + 80; u < s.length + reach - 80; u += 220 + random.unit() * 120)
            tree(&mesh, s.at(u, SKYLINE_TREES + random.signedUnit() * 15), 80 + random.unit() * 50, 13);
        // The front row: two to seven floors; every few a shop sign.
        std::vector<Building> front;
        for (float u = -reach; u < s.length + reach;) {
            const float width = 100 + random.unit() * 90;
            int floors = 2 + int(random.unit() * 6);
            if (nearBanner(&s, u, u + width)) floors = std::min(floors, 3);
            front.push_back({&s, u, u + width, SKYLINE_FRONT_ROW + random.unit() * 20,
                             SKYLINE_FRONT_ROW + 110 + random.unit() * 60, FLOOR_HEIGHT * float(floors),
                             int(random.next() % FACADE_STYLES)});
            u += width + 8 + random.unit() * 30;
        }
        for (size_t i = 0; i < front.size(); ++i) {
            building(&mesh, front[i]);
            if (i % 6 == 2) shopSign(&mesh, front[i], ShopSign(signCount++ % SHOP_SIGNS));
        }
        // The back row, taller, set off against the front one; now and then a tower.
        for (float u = -reach + 60; u < s.length + reach;) {
            const float width = 130 + random.unit() * 110;
            const bool tower = random.unit() < 0.12f;
            const int floors = tower ? 11 + int(random.unit() * 5) : 4 + int(random.unit() * 5);
            const Building b = {&s,
                                u,
                                u + width,
                                SKYLINE_BACK_ROW + random.unit() * 40,
                                SKYLINE_BACK_ROW + 150 + random.unit() * 80,
                                FLOOR_HEIGHT * float(floors),
                                int(random.next() % FACADE_STYLES)};
            if (!nearBanner(&s, b.u0, b.u1)) building(&mesh, b);
            u += width + 10 + random.unit() * 40;
        }
    }
    for (const Building& b : banners) {
        building(&mesh, b);
        banner(&mesh, b);
    }
    hills(&mesh);
    return mesh.build();
}
