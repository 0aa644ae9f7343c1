// Every generated mesh: the file's size rule, whole finite triangles, winding that matches its normals
// and faces outward, and the places and sizes the game's drawing relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <set>

#include "content_files.h"

namespace {

using V = std::array<double, 3>;

V at(const float* p) {
    return {p[0], p[1], p[2]};
}
V sub(V a, V b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
V add(V a, V b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
V mul(V a, double k) {
    return {a[0] * k, a[1] * k, a[2] * k};
}
double dot(V a, V b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
V cross(V a, V b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(V a) {
    return std::sqrt(dot(a, a));
}

// The normal of the counter-clockwise winding: the side from which the game shows the triangle.
V windingNormal(const Triangle& t) {
    return cross(sub(at(t.p[1]), at(t.p[0])), sub(at(t.p[2]), at(t.p[0])));
}
V centroid(const Triangle& t) {
    return mul(add(add(at(t.p[0]), at(t.p[1])), at(t.p[2])), 1.0 / 3);
}

// Moller-Trumbore: does the ray from `origin` along `direction` cross the triangle ahead of it?
bool rayHits(V origin, V direction, const Triangle& t) {
    V a = at(t.p[0]), e1 = sub(at(t.p[1]), a), e2 = sub(at(t.p[2]), a);
    V h = cross(direction, e2);
    double det = dot(e1, h);
    if (std::fabs(det) < 1e-12) return false;
    V s = sub(origin, a);
    double u = dot(s, h) / det;
    if (u < 0 || u > 1) return false;
    V q = cross(s, e1);
    double v = dot(direction, q) / det;
    if (v < 0 || u + v > 1) return false;
    return dot(e2, q) / det > 1e-9;
}

// Triangles joined by shared corners form one shell (a box, a wheel, the body...).
std::vector<int> shellsOf(const std::vector<Triangle>& triangles) {
    std::vector<int> parent(triangles.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::function<int(int)> root = [&](int i) { return parent[i] == i ? i : parent[i] = root(parent[i]); };
    std::map<std::array<float, 3>, int> owner;
    for (size_t i = 0; i < triangles.size(); ++i)
        for (const float* p : triangles[i].p) {
            std::array<float, 3> key = {p[0], p[1], p[2]};
            auto [it, fresh] = owner.emplace(key, int(i));
            if (!fresh) parent[root(int(i))] = root(it->second);
        }
    std::vector<int> shell(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) shell[i] = root(int(i));
    return shell;
}

// How a mesh's faces must point.
enum Facing {
    SOLID,          // closed shapes: every face looks out of its own shell
    UP,             // ground: every face looks up
    TOWARD_VIEWER,  // the speedometer, drawn in eye space: every face looks along +z
    BACKWARD,       // rear lamps: every face looks along +z, out of the car's tail
    FRONT_BACK,     // the lettering: faces look along -z or +z, away from the sign's middle
    OUT_OF_CAR,     // glass: away from the cabin's middle
};

struct MeshCase {
    const char* path;
    Facing facing;
};

const MeshCase MESH_CASES[] = {
    {"harita/yol/yol.bin", UP},
    {"harita/yol/cim.bin", UP},
    {"harita/yol/logo.bin", SOLID},
    {"harita/yol/cit.bin", SOLID},
    {"harita/yol/mayin.bin", SOLID},
    {"araba/taksi/taksi_body.bin", SOLID},
    {"araba/taksi/sagteker.bin", SOLID},
    {"araba/taksi/solteker.bin", SOLID},
    {"araba/taksi/parca/yazi.bin", FRONT_BACK},
    {"araba/taksi/parca/stopsol.bin", BACKWARD},
    {"araba/taksi/parca/stopsag.bin", BACKWARD},
    {"araba/taksi/parca/bstopsol.bin", BACKWARD},
    {"araba/taksi/parca/bstopsag.bin", BACKWARD},
    {"araba/taksi/parca/tampon.bin", SOLID},
    {"araba/taksi/parca/cam.bin", OUT_OF_CAR},
    {"araba/taksi/parca/ystopsol.bin", BACKWARD},
    {"araba/taksi/parca/ystopsag.bin", BACKWARD},
    {"araba/extra/yon.bin", SOLID},
    {"araba/extra/topla.bin", SOLID},
    {"araba/extra/ibre.bin", TOWARD_VIEWER},
    {"araba/extra/iyuv.bin", TOWARD_VIEWER},
};

struct Bounds {
    V lo = {1e30, 1e30, 1e30}, hi = {-1e30, -1e30, -1e30};
};

Bounds boundsOf(const std::vector<Triangle>& triangles) {
    Bounds b;
    for (const Triangle& t : triangles)
        for (const float* p : t.p)
            for (int k = 0; k < 3; ++k) {
                b.lo[size_t(k)] = std::min(b.lo[size_t(k)], double(p[k]));
                b.hi[size_t(k)] = std::max(b.hi[size_t(k)], double(p[k]));
            }
    return b;
}

std::vector<Triangle> loadTriangles(const std::string& path) {
    MeshFile mesh;
    EXPECT_TRUE(readAssetMesh(path, &mesh)) << path;
    return trianglesOf(mesh);
}

int triangleCount(const std::string& path) {
    return int(loadTriangles(path).size());
}

TEST(ContentMeshes, EveryManifestMeshIsCoveredByACase) {
    for (const std::string& path : MANIFEST_MESHES)
        EXPECT_TRUE(std::any_of(std::begin(MESH_CASES), std::end(MESH_CASES), [&](const MeshCase& c) {
            return path == c.path;
        })) << path;
}

TEST(ContentMeshes, FilesKeepTheSizeRuleAndHoldWholeFiniteTriangles) {
    for (const MeshCase& c : MESH_CASES) {
        SCOPED_TRACE(c.path);
        std::vector<uint8_t> bytes = readAssetBytes(c.path);
        MeshFile mesh;
        ASSERT_EQ(parseMeshFile(bytes.data(), bytes.size(), &mesh), MESH_READ_OK);
        ASSERT_FALSE(mesh.groups.empty());
        size_t vertices = 0;
        for (const MeshGroup& group : mesh.groups) {
            EXPECT_GT(group.vertexCount(), 0);
            EXPECT_EQ(group.vertexCount() % 3, 0);
            vertices += size_t(group.vertexCount());
            for (const std::vector<float>* values : {&group.positions, &group.normals, &group.texCoords})
                for (float v : *values) ASSERT_TRUE(std::isfinite(v));
        }
        EXPECT_EQ(bytes.size(), 20 + 48 * mesh.groups.size() + 44 * vertices);
    }
}

TEST(ContentMeshes, WindingAgreesWithTheNormalsAndFacesTheRightWay) {
    for (const MeshCase& c : MESH_CASES) {
        SCOPED_TRACE(c.path);
        std::vector<Triangle> triangles = loadTriangles(c.path);
        Bounds b = boundsOf(triangles);
        V middle = mul(add(b.lo, b.hi), 0.5);
        std::vector<int> shell = shellsOf(triangles);
        int wrong = 0;
        for (size_t i = 0; i < triangles.size(); ++i) {
            const Triangle& t = triangles[i];
            V face = windingNormal(t);
            ASSERT_GT(norm(face), 1e-6) << "a triangle without area";
            // Lighting and reflections use the stored normals: they must lie on the visible side.
            for (const float* n : t.n) EXPECT_GT(dot(at(n), face), 0) << "normal against the winding";
            V c0 = centroid(t);
            switch (c.facing) {
                case UP:
                    wrong += face[1] <= 0;
                    break;
                case TOWARD_VIEWER:
                case BACKWARD:
                    wrong += face[2] <= 0 || std::fabs(face[0]) + std::fabs(face[1]) > 1e-6;
                    break;
                case FRONT_BACK:
                    wrong += (c0[2] - middle[2]) * face[2] <= 0;
                    break;
                case OUT_OF_CAR: {
                    const V cabin = {0.5, 2.5, 3.0};
                    wrong += dot(sub(c0, cabin), face) <= 0;
                    break;
                }
                case SOLID: {
                    // Outward: a ray leaving the face crosses its own shell an even number of times.
                    V direction = mul(face, 1 / norm(face));
                    V origin = add(c0, mul(direction, 1e-4));
                    int crossings = 0;
                    for (size_t j = 0; j < triangles.size(); ++j)
                        if (j != i && shell[j] == shell[i])
                            crossings += rayHits(origin, direction, triangles[j]);
                    wrong += crossings % 2;
                    break;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "triangles facing the wrong way";
    }
}

TEST(ContentMeshes, RaceSceneStaysUnderFifteenThousandTriangles) {
    const int town = triangleCount("harita/yol/yol.bin") + triangleCount("harita/yol/cim.bin") +
                     triangleCount("harita/yol/logo.bin") + triangleCount("harita/yol/cit.bin");
    int taxi = triangleCount("araba/taksi/taksi_body.bin") + 2 * triangleCount("araba/taksi/sagteker.bin") +
               2 * triangleCount("araba/taksi/solteker.bin") + triangleCount("araba/taksi/parca/cam.bin") +
               triangleCount("araba/taksi/parca/yazi.bin");
    for (const char* lamp : {"stopsol", "stopsag", "bstopsol", "bstopsag", "ystopsol", "ystopsag"})
        taxi += triangleCount(std::string("araba/taksi/parca/") + lamp + ".bin");
    const int extras = triangleCount("araba/extra/yon.bin") + triangleCount("araba/extra/topla.bin") +
                       triangleCount("araba/extra/ibre.bin") + triangleCount("araba/extra/iyuv.bin");
    const int scene = town + 50 * triangleCount("harita/yol/mayin.bin") + 7 * taxi + extras;
    std::printf("race scene: %d triangles (town %d, taxi %d, mine %d, arrow, marker and speedometer %d)\n",
                scene, town, taxi, triangleCount("harita/yol/mayin.bin"), extras);
    EXPECT_LT(scene, 15000) << "town " << town << ", taxi " << taxi;
}

// Rotates (y, z) about x, then (x, y) about z, by degrees: the body's pitch and roll.
V tilt(V p, double pitch, double roll) {
    double a = pitch * M_PI / 180, b = roll * M_PI / 180;
    V q = {p[0], p[1] * std::cos(a) - p[2] * std::sin(a), p[1] * std::sin(a) + p[2] * std::cos(a)};
    return {q[0] * std::cos(b) - q[1] * std::sin(b), q[0] * std::sin(b) + q[1] * std::cos(b), q[2]};
}

TEST(ContentMeshes, TaxiBodyHasTheCarsSizeAndStaysAboveTheRoadWhenTilted) {
    std::vector<Triangle> body = loadTriangles("araba/taksi/taksi_body.bin");
    Bounds b = boundsOf(body);
    const double road = -12;  // the road lies 12 below the body origin
    EXPECT_NEAR(b.lo[2], -28, 1.5);
    EXPECT_NEAR(b.hi[2], 22, 1.5);
    EXPECT_NEAR(b.hi[0] - b.lo[0], 22, 2);
    EXPECT_GE(b.lo[1], road + 3);
    // Well below the guide arrow, 20 above the body origin, and the close camera, 15 above it.
    EXPECT_LT(b.hi[1], 12);
    for (double pitch : {-5.0, 5.0})
        for (double roll : {-5.0, 5.0})
            for (const Triangle& t : body)
                for (const float* p : t.p)
                    ASSERT_GT(tilt(at(p), pitch, roll)[1], road) << pitch << " " << roll;
}

TEST(ContentMeshes, WheelsAreCentredOnTheirHubsAndMeetTheRoad) {
    for (const char* path : {"araba/taksi/sagteker.bin", "araba/taksi/solteker.bin"}) {
        SCOPED_TRACE(path);
        Bounds b = boundsOf(loadTriangles(path));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.lo[size_t(k)] + b.hi[size_t(k)], 0, 0.01) << "axis " << k;
        // The hubs sit 8 below the body origin, which is 12 above the road: a radius of 4.
        EXPECT_NEAR(-8 + b.lo[1], -12, 0.3);
        EXPECT_NEAR(b.hi[1] - b.lo[1], b.hi[2] - b.lo[2], 0.5) << "round in the wheel's plane";
        EXPECT_LT(b.hi[0] - b.lo[0], b.hi[1] - b.lo[1]) << "thinner across than tall";
    }
}

TEST(ContentMeshes, LetteringLandsOnTheRoofSignWhereTheGameScalesAndShiftsIt) {
    Bounds body = boundsOf(loadTriangles("araba/taksi/taksi_body.bin"));
    std::vector<Triangle> letters = loadTriangles("araba/taksi/parca/yazi.bin");
    ASSERT_FALSE(letters.empty());
    for (const Triangle& t : letters)
        for (const float* p : t.p) {
            V drawn = add(mul(at(p), 1.1), {-0.1, -0.8, 0.3});
            // On the roof, inside the car's outline from above, above the roof line.
            EXPECT_GT(drawn[1], 6);
            EXPECT_LT(drawn[1], body.hi[1] + 0.01);
            EXPECT_GT(drawn[0], body.lo[0]);
            EXPECT_LT(drawn[0], body.hi[0]);
            EXPECT_GT(drawn[2], -5);
            EXPECT_LT(drawn[2], 10);
        }
}

TEST(ContentMeshes, RearLampsSitOnTheTailAndTheirSides) {
    struct Case {
        const char* path;
        bool right;
    };
    const Case cases[] = {
        {"araba/taksi/parca/stopsag.bin", true},  {"araba/taksi/parca/stopsol.bin", false},
        {"araba/taksi/parca/bstopsag.bin", true}, {"araba/taksi/parca/bstopsol.bin", false},
        {"araba/taksi/parca/ystopsag.bin", true}, {"araba/taksi/parca/ystopsol.bin", false},
    };
    Bounds body = boundsOf(loadTriangles("araba/taksi/taksi_body.bin"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Bounds b = boundsOf(loadTriangles(c.path));
        EXPECT_GE(b.lo[2], body.hi[2]) << "in front of the tail, not inside it";
        EXPECT_LT(b.hi[2], body.hi[2] + 0.3);
        EXPECT_EQ(b.lo[0] > 0.5, c.right);
        EXPECT_EQ(b.hi[0] < 0.5, !c.right);
    }
}

TEST(ContentMeshes, ArrowPointsAlongMinusZAndMarkerAndMineSitWhereDrawn) {
    std::vector<Triangle> arrow = loadTriangles("araba/extra/yon.bin");
    Bounds a = boundsOf(arrow);
    EXPECT_GT(-a.lo[2], a.hi[2]) << "the head reaches further forward than the tail back";
    for (const Triangle& t : arrow)
        for (const float* p : t.p) {
            if (p[2] == float(a.lo[2])) {
                EXPECT_NEAR(p[0], 0, 0.01) << "the tip on the centre line";
            }
        }
    // Drawn 5 above the car's origin: the road is 32 below the arrow's origin, the roof 13.5 below it,
    // the roof sign up to 10 below it within 6.5 of the centre, and the eye of the roof-level camera 5
    // below it, 25 behind the car. Pointing back, each part lies either within 16 of the origin, in front
    // of that camera and in its picture, or beyond 102, wholly behind it and the close chase cameras
    // (70 and 100 behind); never in between, right before an eye. The near part floats over the roof,
    // round the sign, below that eye; the far part lies on the road, below every chase camera's HUD.
    const double road = -32, roofTop = -13.5, signTop = -10, signReach = 6.5, roofEye = -5;
    EXPECT_LT(a.hi[1], roofEye) << "every camera looks down on the arrow";
    int near = 0, far = 0;
    for (const Triangle& t : arrow) {
        int inside = 0;
        for (const float* p : t.p) {
            const double reach = std::hypot(p[0], p[2]);
            EXPECT_TRUE(reach < 16 || reach > 102) << "a corner right before a chase camera's eye";
            inside += reach < 16;
            if (reach < 16) {
                EXPECT_GT(p[1], roofTop + 2) << "the arrow lies on the roof";
                EXPECT_TRUE(p[1] > signTop || reach > signReach + 2) << "the arrow cuts into the roof sign";
            } else {
                EXPECT_GT(p[1], road);
                EXPECT_LT(p[1], road + 2) << "the far part floats over the road";
            }
        }
        EXPECT_TRUE(inside == 0 || inside == 3) << "a face reaching across before a chase camera's eye";
        near += inside == 3;
        far += inside == 0;
    }
    EXPECT_GT(near, 0) << "nothing that the roof-level camera sees pointing back";
    EXPECT_GT(far, 0) << "nothing out ahead for the high cameras";
    // Every face is turned up, toward the cameras, and the arrowhead is folded along its middle: its
    // halves lean toward -x and +x, so they catch the sheen differently.
    int leaning[2] = {0, 0};
    for (const Triangle& t : arrow) {
        V face = windingNormal(t);
        const double n = norm(face);
        EXPECT_GT(face[1], 0.5 * n) << "a face turned away from the cameras";
        leaning[0] += face[0] < -0.05 * n;
        leaning[1] += face[0] > 0.05 * n;
    }
    EXPECT_GT(leaning[0], 0) << "no face leans toward -x";
    EXPECT_GT(leaning[1], 0) << "no face leans toward +x";

    Bounds marker = boundsOf(loadTriangles("araba/extra/topla.bin"));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(marker.lo[size_t(k)] + marker.hi[size_t(k)], 0, 0.05);

    // The mine lies on the road (its origin). A car is thrown when their centres are 35 apart, when a
    // taxi's nose, 28 ahead of its centre, reaches the mine: the mine's body is as wide as that gap,
    // and its spikes reach a little further.
    Bounds mine = boundsOf(loadTriangles("harita/yol/mayin.bin"));
    Bounds body = boundsOf(loadTriangles("araba/taksi/taksi_body.bin"));
    const double reach = 35 + body.lo[2];  // 35 less the nose's distance ahead of the car's centre
    EXPECT_GE(mine.lo[1], 0);
    EXPECT_LT(mine.lo[1], 1.5);
    EXPECT_GT(mine.hi[0], reach);
    EXPECT_LT(mine.hi[0], reach + 6);
}

TEST(ContentMeshes, TownLiesFlatAtRoadHeightInsideItsFence) {
    for (const Triangle& t : loadTriangles("harita/yol/yol.bin"))
        for (const float* p : t.p) ASSERT_EQ(p[1], 0.0f);
    for (const Triangle& t : loadTriangles("harita/yol/cim.bin"))
        for (const float* p : t.p) {
            ASSERT_LT(p[1], 0.0f);
            ASSERT_GT(p[1], -1.0f);
        }
    // The road and grass reach every place a car or a mine can be.
    Bounds road = boundsOf(loadTriangles("harita/yol/yol.bin"));
    Bounds grass = boundsOf(loadTriangles("harita/yol/cim.bin"));
    EXPECT_LT(std::min(road.lo[0], grass.lo[0]), -2100);
    EXPECT_GT(std::max(road.hi[0], grass.hi[0]), 5860);
    EXPECT_LT(std::min(road.lo[2], grass.lo[2]), -2780);
    EXPECT_GT(std::max(road.hi[2], grass.hi[2]), 8020);
    // The fence, drawn 50 lower than the road: from under the road to below the eye of the lowest
    // chase camera (27 above the road), outside the rectangle the cars keep to, far enough that a
    // car's nose at the edge stays inside.
    Bounds fence = boundsOf(loadTriangles("harita/yol/cit.bin"));
    EXPECT_LT(fence.lo[1], 50);
    EXPECT_GT(fence.hi[1], 50 + 15);
    EXPECT_LT(fence.hi[1], 50 + 27);
    EXPECT_LT(fence.lo[0], -2050 - 28);
    EXPECT_GT(fence.hi[0], 5860 + 28);
    EXPECT_LT(fence.lo[2], -2780 - 28);
    EXPECT_GT(fence.hi[2], 8020 + 28);
}

TEST(ContentMeshes, NothingStandsWhereACarOrItsCameraCanBe) {
    // Cars drive through everything, so the buildings, trees and hills stand outside the rectangle the
    // cars keep to, and beyond the 150 a chase camera stands behind its car.
    struct {
        double x0, z0, x1, z1;
    } const area = {-2050 - 150, -2780 - 150, 5860 + 150, 8020 + 150};
    std::vector<Triangle> skyline = loadTriangles("harita/yol/logo.bin");
    ASSERT_GT(skyline.size(), 100u);
    for (const Triangle& t : skyline) {
        // A triangle lies outside the rectangle when one side of it does: its whole bounds do.
        double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
        for (const float* p : t.p)
            for (int k = 0; k < 2; ++k) {
                lo[k] = std::min(lo[k], double(p[2 * k]));
                hi[k] = std::max(hi[k], double(p[2 * k]));
            }
        const bool outside = hi[0] <= area.x0 || lo[0] >= area.x1 || hi[1] <= area.z0 || lo[1] >= area.z1;
        ASSERT_TRUE(outside) << "a triangle at x " << lo[0] << " to " << hi[0] << ", z " << lo[1] << " to "
                             << hi[1];
    }
    // And the skyline rises: buildings a few floors high and more, hills behind them.
    Bounds b = boundsOf(skyline);
    EXPECT_GT(b.hi[1], 300);
}

TEST(ContentMeshes, GrassBlocksVaryFromTheirNeighboursSoNoPatternRepeats) {
    // Every whole block between the streets is one quad showing one block design, mirrored one of four
    // ways. Seen from above, a pattern would repeat if neighbours showed the same picture the same way.
    MeshFile grass;
    ASSERT_TRUE(readAssetMesh("harita/yol/cim.bin", &grass));
    std::map<std::pair<long, long>, std::array<float, 4>> blocks;  // block corner -> its corner uvs
    for (const MeshGroup& group : grass.groups)
        for (int q = 0; q + 6 <= group.vertexCount(); q += 6) {
            float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
            std::array<float, 4> uv = {0, 0, 0, 0};
            for (int v = q; v < q + 6; ++v) {
                const float x = group.positions[size_t(3 * v)], z = group.positions[size_t(3 * v + 2)];
                lo[0] = std::min(lo[0], x), hi[0] = std::max(hi[0], x);
                lo[1] = std::min(lo[1], z), hi[1] = std::max(hi[1], z);
            }
            // Whole blocks are 560 by 680 between the kerbs, tucked a little under them.
            if (std::fabs(hi[0] - lo[0] - 584) > 1 || std::fabs(hi[1] - lo[1] - 704) > 1) continue;
            for (int v = q; v < q + 6; ++v) {
                const float x = group.positions[size_t(3 * v)], z = group.positions[size_t(3 * v + 2)];
                const float s = group.texCoords[size_t(2 * v)], t = group.texCoords[size_t(2 * v + 1)];
                if (x == lo[0] && z == lo[1]) uv[0] = s, uv[1] = t;
                if (x == hi[0] && z == hi[1]) uv[2] = s, uv[3] = t;
            }
            blocks[{std::lround(lo[0]), std::lround(lo[1])}] = uv;
        }
    ASSERT_GT(blocks.size(), 100u) << "the town's blocks";
    std::set<std::array<float, 4>> kinds;
    int pairs = 0, same = 0;
    for (const auto& [corner, uv] : blocks) {
        kinds.insert(uv);
        auto east = blocks.find({corner.first + 700, corner.second});
        auto north = blocks.find({corner.first, corner.second + 820});
        for (auto it : {east, north})
            if (it != blocks.end()) {
                ++pairs;
                same += it->second == uv;
            }
    }
    EXPECT_GE(kinds.size(), 10u) << "ways the blocks are laid";
    EXPECT_LT(same * 5, pairs) << same << " of " << pairs << " neighbouring blocks look alike";
}

}  // namespace
