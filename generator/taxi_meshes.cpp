// Builds the taxi from its side profile: a lower body with wheel arches, a cabin and a roof sign.
#include "taxi_meshes.h"

#include <cmath>
#include <vector>

#include "mesh_builder.h"
#include "taxi_shape.h"

namespace {

// One cross-section of the lower body along its length.
struct Station {
    // z along the car; bottom and top are the heights of the underside and of the body's upper
    // edge at that z.
    float z, bottom, top;
};

// Stations must run in increasing z. Neighbours are paired into panels, the first and last give
// the end faces, and the normals below assume z grows. Bottoms raised to ARCH_TOP_Y within 3 of
// each hub open the wheel arches.
std::vector<Station> lowerBodyStations() {
    const float b = UNDERSIDE_Y, h = ARCH_HALF_LENGTH, a = ARCH_TOP_Y;
    const float f = FRONT_HUB_Z, r = REAR_HUB_Z;
    // The ends rise a little under the bumpers, so a 5-degree pitch keeps them off the road.
    return {
        {BODY_FRONT_Z, -7.0f, -2.6f},
        {f - h, -8.0f, -2.2f},
        {f - 3, a, -2.0f},
        {f + 3, a, -1.7f},
        {f + h, b, -1.5f},
        {CABIN_BASE_FRONT_Z, b, BELT_Y},
        {r - h, b, BELT_Y},
        {r - 3, a, BELT_Y},
        {CABIN_BASE_REAR_Z, a, BELT_Y},
        {r + 3, a, -1.1f},
        {r + h, -8.0f, -1.2f},
        {BODY_REAR_Z, -7.0f, -1.4f},
    };
}

// z across the whole body length gives s; height from the underside to the belt line gives t.
Uv sideUv(float z, float y) {
    UvRect uv = ATLAS_SIDE.uv();
    return uv.at((z - BODY_FRONT_Z) / (BODY_REAR_Z - BODY_FRONT_Z),
                 (y - UNDERSIDE_Y) / (BELT_Y - UNDERSIDE_Y));
}

// x across the body width gives s. z is flipped, so the rear is at t = 0 and the front at t = 1.
Uv topUv(float x, float z) {
    UvRect uv = ATLAS_TOP.uv();
    return uv.at((x - BODY_LEFT_X) / (BODY_RIGHT_X - BODY_LEFT_X),
                 (BODY_REAR_Z - z) / (BODY_REAR_Z - BODY_FRONT_Z));
}

Uv cabinSideUv(float z, float y) {
    UvRect uv = ATLAS_CABIN_SIDE.uv();
    return uv.at((z - CABIN_BASE_FRONT_Z) / (CABIN_BASE_REAR_Z - CABIN_BASE_FRONT_Z),
                 (y - BELT_Y) / (ROOF_Y - BELT_Y));
}

void lowerBody(MeshBuilder* mesh) {
    const std::vector<Station> stations = lowerBodyStations();
    const float xl = BODY_LEFT_X, xr = BODY_RIGHT_X;
    // The cabin's width at the belt line; the ledges beside the cabin run from the body's sides to
    // these.
    const float cabinLeft = cabinSideX(BELT_Y, false), cabinRight = cabinSideX(BELT_Y, true);
    const UvRect under = ATLAS_UNDERSIDE.uv();
    for (size_t i = 0; i + 1 < stations.size(); ++i) {
        const Station& p = stations[i];
        const Station& q = stations[i + 1];
        // Both side panels share one picture. The normal's sign follows x, so each panel faces
        // away from the car.
        for (float x : {xl, xr})
            mesh->facingQuad({x, p.bottom, p.z}, {x, q.bottom, q.z}, {x, q.top, q.z}, {x, p.top, p.z},
                             sideUv(p.z, p.bottom), sideUv(q.z, q.bottom), sideUv(q.z, q.top),
                             sideUv(p.z, p.top), {x > 0 ? 1.0f : -1.0f, 0, 0});
        // Bonnet and boot; beside the cabin only the narrow ledges show.
        const Vec3 up = {0, q.z - p.z, -(q.top - p.top)};
        // True only for segments lying wholly between the cabin's base ends, where the cabin
        // covers the middle of the top.
        const bool underCabin = p.z >= CABIN_BASE_FRONT_Z && q.z <= CABIN_BASE_REAR_Z;
        const std::vector<std::pair<float, float>> spans =
            underCabin ? std::vector<std::pair<float, float>>{{xl, cabinLeft}, {cabinRight, xr}}
                       : std::vector<std::pair<float, float>>{{xl, xr}};
        for (auto [x0, x1] : spans)
            mesh->facingQuad({x0, p.top, p.z}, {x1, p.top, p.z}, {x1, q.top, q.z}, {x0, q.top, q.z},
                             topUv(x0, p.z), topUv(x1, p.z), topUv(x1, q.z), topUv(x0, q.z), up);
        // Perpendicular to the underside's slope, pointing down for the same reason as `up`.
        const Vec3 down = {0, -(q.z - p.z), q.bottom - p.bottom};
        mesh->facingQuad({xl, p.bottom, p.z}, {xr, p.bottom, p.z}, {xr, q.bottom, q.z}, {xl, q.bottom, q.z},
                         under.at(0, 0), under.at(1, 0), under.at(1, 1), under.at(0, 1), down);
    }
    // The end faces take their heights from the first and last stations, the bumper ends.
    const Station& front = stations.front();
    const Station& rear = stations.back();
    const UvRect f = ATLAS_FRONT.uv(), r = ATLAS_REAR.uv();
    // Seen from ahead the car's right side is on the left of the picture.
    mesh->facingQuad({xr, front.bottom, front.z}, {xl, front.bottom, front.z}, {xl, front.top, front.z},
                     {xr, front.top, front.z}, f.at(0, 0), f.at(1, 0), f.at(1, 1), f.at(0, 1), {0, 0, -1});
    mesh->facingQuad({xl, rear.bottom, rear.z}, {xr, rear.bottom, rear.z}, {xr, rear.top, rear.z},
                     {xl, rear.top, rear.z}, r.at(0, 0), r.at(1, 0), r.at(1, 1), r.at(0, 1), {0, 0, 1});
}

void cabin(MeshBuilder* mesh) {
    const float zf = CABIN_BASE_FRONT_Z, zrf = CABIN_ROOF_FRONT_Z, zrr = CABIN_ROOF_REAR_Z,
                zr = CABIN_BASE_REAR_Z;
    const float bl = cabinSideX(BELT_Y, false), br = cabinSideX(BELT_Y, true);
    const float tl = cabinSideX(ROOF_Y, false), tr = cabinSideX(ROOF_Y, true);
    const float yb = BELT_Y, yt = ROOF_Y;
    // Each side slopes inward from the belt to the roof, following cabinSideX at the two heights.
    for (bool right : {false, true}) {
        float b = right ? br : bl, t = right ? tr : tl;
        mesh->facingQuad({b, yb, zf}, {b, yb, zr}, {t, yt, zrr}, {t, yt, zrf}, cabinSideUv(zf, yb),
                         cabinSideUv(zr, yb), cabinSideUv(zrr, yt), cabinSideUv(zrf, yt),
                         {right ? 1.0f : -1.0f, 0, 0});
    }
    const UvRect glass = ATLAS_WINDSCREEN.uv();
    // (0, zrf - zf, -(yt - yb)) is perpendicular to the windscreen's slope and points ahead (-z)
    // and up. The rear window's normal mirrors it toward +z.
    mesh->facingQuad({br, yb, zf}, {bl, yb, zf}, {tl, yt, zrf}, {tr, yt, zrf}, glass.at(0, 0), glass.at(1, 0),
                     glass.at(1, 1), glass.at(0, 1), {0, zrf - zf, -(yt - yb)});
    mesh->facingQuad({bl, yb, zr}, {br, yb, zr}, {tr, yt, zrr}, {tl, yt, zrr}, glass.at(0, 0), glass.at(1, 0),
                     glass.at(1, 1), glass.at(0, 1), {0, zr - zrr, yt - yb});
    // The roof shares the top picture with the bonnet and boot, placed by the same x and z
    // mapping.
    mesh->facingQuad({tl, yt, zrf}, {tr, yt, zrf}, {tr, yt, zrr}, {tl, yt, zrr}, topUv(tl, zrf),
                     topUv(tr, zrf), topUv(tr, zrr), topUv(tl, zrr), {0, 1, 0});
}

void roofSign(MeshBuilder* mesh) {
    // Six faces of four corners each. All take the sign body, then front and back are overwritten
    // with the sign face, and the bottom is left off the box.
    Uv faces[6][4];
    for (auto& face : faces) fillFaceUv(face, ATLAS_SIGN_BODY.uv());
    fillFaceUv(faces[BOX_FRONT], ATLAS_SIGN_FACE.uv());
    fillFaceUv(faces[BOX_BACK], ATLAS_SIGN_FACE.uv());
    mesh->box(SIGN_LOW, SIGN_HIGH, faces, ALL_BOX_FACES & ~boxFaceBit(BOX_BOTTOM));
}

// A flat rectangle of constant z facing +z (`back`) or -z, with the whole `uv` rectangle upright.
void upright(MeshBuilder* mesh, float x0, float x1, float y0, float y1, float z, bool back,
             const UvRect& uv) {
    // Seen from behind, +x is to the right; seen from ahead, to the left.
    float left = back ? x0 : x1, right = back ? x1 : x0;
    mesh->facingQuad({left, y0, z}, {right, y0, z}, {right, y1, z}, {left, y1, z}, uv.at(0, 0), uv.at(1, 0),
                     uv.at(1, 1), uv.at(0, 1), {0, 0, back ? 1.0f : -1.0f});
}

// The outline of a side window pane on the cabin's side, in (z, y), front edge first.
std::vector<std::pair<float, float>> windowOutline(bool front) {
    // Panes sit between the sill and the header. The A and C pillars slant, so their z is taken at
    // each height, and the pane stops a pillar's width inside them.
    const float low = BELT_Y + WINDOW_SILL, high = ROOF_Y - WINDOW_HEADER;
    if (front)
        return {{aPillarZ(low) + A_PILLAR_WIDTH, low},
                {B_PILLAR_FRONT_Z, low},
                {B_PILLAR_FRONT_Z, high},
                {aPillarZ(high) + A_PILLAR_WIDTH, high}};
    return {{B_PILLAR_REAR_Z, low},
            {cPillarZ(low) - C_PILLAR_WIDTH, low},
            {cPillarZ(high) - C_PILLAR_WIDTH, high},
            {B_PILLAR_REAR_Z, high}};
}

}  // namespace

// The three parts go into one mesh; the wheels, glass, lettering, lamps and bumpers are separate
// meshes.
MeshFile makeBodyMesh() {
    MeshBuilder mesh;
    lowerBody(&mesh);
    cabin(&mesh);
    roofSign(&mesh);
    return mesh.build();
}

MeshFile makeWheelMesh(bool right) {
    MeshBuilder mesh;
    const int sides = 10;
    const float r = WHEEL_RADIUS, half = WHEEL_WIDTH / 2;
    // The outer face is at +x for the right wheel and -x for the left, so the hubcap faces away
    // from the car.
    const float outer = right ? half : -half, inner = -outer;
    const UvRect tyre = ATLAS_TYRE.uv(), hub = ATLAS_HUBCAP.uv();
    auto rim = [&](int k) {
        float a = 6.2831853f * k / sides;
        return std::pair<float, float>{r * std::cos(a), r * std::sin(a)};
    };
    for (int k = 0; k < sides; ++k) {
        auto [y0, z0] = rim(k);
        auto [y1, z1] = rim(k + 1);
        // The tread, with normals pointing away from the axle so it shades round.
        Vec3 a = {inner, y0, z0}, b = {outer, y0, z0}, c = {outer, y1, z1}, d = {inner, y1, z1};
        Vec3 n0 = {0, y0, z0}, n1 = {0, y1, z1};
        Uv ua = tyre.at(0, float(k) / sides), ub = tyre.at(1, float(k) / sides);
        Uv uc = tyre.at(1, float(k + 1) / sides), ud = tyre.at(0, float(k + 1) / sides);
        // Swapping outer and inner between the two wheels flips the quad's winding. This test
        // picks the vertex order whose face normal agrees with the outward normals n0 and n1.
        if (dot(cross(b - a, c - a), n0 + n1) > 0) {
            mesh.triangle(a, b, c, n0, n0, n1, ua, ub, uc);
            mesh.triangle(a, c, d, n0, n1, n1, ua, uc, ud);
        } else {
            mesh.triangle(a, c, b, n0, n1, n0, ua, uc, ub);
            mesh.triangle(a, d, c, n0, n1, n1, ua, ud, uc);
        }
        // Both faces carry the hubcap; the outer one is the one seen from beside the car.
        for (float x : {outer, inner}) {
            // Maps the disc of radius r onto the hubcap rectangle, z to s and y to t.
            auto capUv = [&](float y, float z) { return hub.at(0.5f + z / (2 * r), 0.5f + y / (2 * r)); };
            mesh.facingTriangle({x, 0, 0}, {x, y0, z0}, {x, y1, z1}, capUv(0, 0), capUv(y0, z0),
                                capUv(y1, z1), {x, 0, 0});
        }
    }
    return mesh.build();
}

MeshFile makeGlassMesh() {
    MeshBuilder mesh;
    const float lift = 0.08f;  // just proud of the body, which is painted dark behind the panes
    const UvRect uv = {0, 0, 1, 1};
    for (bool right : {false, true})
        for (bool front : {true, false}) {
            std::vector<Vec3> corners;
            for (auto [z, y] : windowOutline(front))
                corners.push_back({cabinSideX(y, right) + (right ? lift : -lift), y, z});
            // Tilted up by 0.13 because the cabin sides lean inward toward the roof.
            Vec3 outward = {right ? 1.0f : -1.0f, 0.13f, 0};
            mesh.facingQuad(corners[0], corners[1], corners[2], corners[3], uv.at(0, 0), uv.at(1, 0),
                            uv.at(1, 1), uv.at(0, 1), outward);
        }
    // Windscreen and rear window: the cabin's slanted faces, inset from their edges.
    const float in = 0.9f;
    for (bool front : {true, false}) {
        float zb = front ? CABIN_BASE_FRONT_Z : CABIN_BASE_REAR_Z,
              zt = front ? CABIN_ROOF_FRONT_Z : CABIN_ROOF_REAR_Z;
        // Inset 0.9 at the bottom and 0.63 under the roof.
        float yb = BELT_Y + in, yt = ROOF_Y - in * 0.7f;
        // Puts a height on the slanted face by linear interpolation between the base z and the
        // roof z.
        auto zAt = [&](float y) { return zb + (zt - zb) * (y - BELT_Y) / (ROOF_Y - BELT_Y); };
        Vec3 slope = {0, ROOF_Y - BELT_Y, zt - zb};
        // cross(slope, x) gives (0, dz, -rise), pointing ahead for the windscreen. The reversed
        // order flips it for the rear window.
        Vec3 outward = normalized(front ? cross(slope, {1, 0, 0}) : cross({1, 0, 0}, slope));
        Vec3 shift = outward * lift;
        Vec3 a = Vec3{cabinSideX(yb, false) + in, yb, zAt(yb)} + shift;
        Vec3 b = Vec3{cabinSideX(yb, true) - in, yb, zAt(yb)} + shift;
        Vec3 c = Vec3{cabinSideX(yt, true) - in, yt, zAt(yt)} + shift;
        Vec3 d = Vec3{cabinSideX(yt, false) + in, yt, zAt(yt)} + shift;
        mesh.facingQuad(a, b, c, d, uv.at(0, 0), uv.at(1, 0), uv.at(1, 1), uv.at(0, 1), outward);
    }
    return mesh.build();
}

MeshFile makeLetteringMesh() {
    MeshBuilder mesh;
    // Where the letters must appear, just off the sign's front and back faces...
    const float x0 = SIGN_LOW.x + 0.5f, x1 = SIGN_HIGH.x - 0.5f, y0 = SIGN_LOW.y + 0.6f,
                y1 = SIGN_HIGH.y - 0.5f;
    // Keeps the letters 0.1 clear of the sign's faces so they do not share its depth.
    const float off = 0.1f;
    // ...undone by the game's scale and shift, which it applies before drawing them.
    auto local = [](Vec3 p) { return (p - LETTERING_SHIFT) * (1.0f / LETTERING_SCALE); };
    const UvRect uv = ATLAS_LETTERING.uv();
    for (bool back : {false, true}) {
        // Seen from ahead, +x is on the picture's left, so left and right swap with `back`.
        float z = back ? SIGN_HIGH.z + off : SIGN_LOW.z - off;
        float left = back ? x0 : x1, right = back ? x1 : x0;
        mesh.facingQuad(local({left, y0, z}), local({right, y0, z}), local({right, y1, z}),
                        local({left, y1, z}), uv.at(0, 0), uv.at(1, 0), uv.at(1, 1), uv.at(0, 1),
                        {0, 0, back ? 1.0f : -1.0f});
    }
    return mesh.build();
}

MeshFile makeLampMesh(LampKind kind, bool right) {
    MeshBuilder mesh;
    // Index into the lamp position tables: 0 for the right lamp, 1 for the left.
    const int side = right ? 0 : 1;
    // 0.06 behind the rear face, so the lamp lies just off the body.
    const float z = BODY_REAR_Z + 0.06f;
    const UvRect whole = {0, 0, 1, 1};
    switch (kind) {
        case STOP_LAMP:
            upright(&mesh, STOP_LAMP_X[side][0], STOP_LAMP_X[side][1], LAMP_LOW_Y, LAMP_HIGH_Y, z, true,
                    whole);
            break;
        case BRAKE_LAMP:
            upright(&mesh, BRAKE_LAMP_X[side][0], BRAKE_LAMP_X[side][1], LAMP_LOW_Y, LAMP_HIGH_Y, z, true,
                    whole);
            break;
        case HANDBRAKE_LAMP:
            upright(&mesh, HANDBRAKE_LAMP_X[side][0], HANDBRAKE_LAMP_X[side][1], HANDBRAKE_LOW_Y,
                    HANDBRAKE_HIGH_Y, z, true, whole);
            break;
    }
    return mesh.build();
}

MeshFile makeBumperMesh() {
    MeshBuilder mesh;
    Uv faces[6][4];
    for (auto& face : faces) fillFaceUv(face, ATLAS_BUMPER.uv());
    // Each bumper is 2 high and overhangs the body's sides by 0.3. The front one reaches 0.6 ahead
    // of the body and 1.0 back into it, and the rear one mirrors it.
    mesh.box({BODY_LEFT_X - 0.3f, -7.2f, BODY_FRONT_Z - 0.6f},
             {BODY_RIGHT_X + 0.3f, -5.2f, BODY_FRONT_Z + 1.0f}, faces);
    mesh.box({BODY_LEFT_X - 0.3f, -7.2f, BODY_REAR_Z - 1.0f},
             {BODY_RIGHT_X + 0.3f, -5.2f, BODY_REAR_Z + 0.6f}, faces);
    return mesh.build();
}
