// Builds the speedometer so the needle turns about the dial's centre on screen.
#include "speedometer.h"

#include <cmath>
#include <string>

#include "glyph_renderer.h"
#include "mesh_builder.h"

namespace {

// Written as a float so the angle arithmetic below stays in float.
constexpr float PI = 3.14159265f;
// The ring is built from 48 quads, each spanning 7.5 degrees.
constexpr int DIAL_SEGMENTS = 48;
constexpr int DIAL_PICTURE = 256;
// The red zone runs from DIAL_TOP_SPEED up to this speed, which lies beyond the highest tick.
constexpr float DIAL_RED_SPEED = 1500;
const Vec3 TOWARD_VIEWER = {0, 0, 1};

}  // namespace

// Eye-space depth is negative in front of the camera, so -depth is the distance. For example, at
// depth -100 one pixel is 100 * 0.577 / 384, about 0.15 units.
float unitsPerPixel(float depth) {
    // gluPerspective(60, ...): the screen's half height of 384 pixels spans tan(30 degrees) * distance.
    return -depth * std::tan(PI / 6) / 384.0f;
}

MeshFile makeNeedleMesh() {
    MeshBuilder mesh;
    const float k = unitsPerPixel(NEEDLE_AT.z);
    // A thin diamond: the tip 60 pixels ahead of the pivot, the tail 10 pixels behind, and 3
    // pixels to either side.
    const float length = NEEDLE_PIXELS * k, tail = 10 * k, half = 3 * k;
    const Uv uv = {0, 0};  // drawn untextured
    mesh.facingQuad({length, 0, 0}, {0, half, 0}, {-tail, 0, 0}, {0, -half, 0}, uv, uv, uv, uv,
                    TOWARD_VIEWER);
    return mesh.build();
}

MeshFile makeDialMesh() {
    MeshBuilder mesh;
    const float k = unitsPerPixel(DIAL_AT.z);
    const float outer = DIAL_OUTER_PIXELS * k, inner = DIAL_INNER_PIXELS * k;
    const Vec3 c = dialCentre();
    // Point i of the ring at radius r around c. i = DIAL_SEGMENTS lands back on angle 0, so the
    // last quad closes the ring.
    auto at = [&](int i, float r) {
        float a = 2 * PI * float(i) / DIAL_SEGMENTS;
        return Vec3{c.x + r * std::cos(a), c.y + r * std::sin(a), 0};
    };
    // Maps the square of side 2 * outer around c onto the whole picture, so the outer rim touches
    // the picture's edges.
    auto uv = [&](Vec3 p) { return Uv{0.5f + (p.x - c.x) / (2 * outer), 0.5f + (p.y - c.y) / (2 * outer)}; };
    for (int i = 0; i < DIAL_SEGMENTS; ++i) {
        Vec3 a = at(i, inner), b = at(i, outer), cc = at(i + 1, outer), d = at(i + 1, inner);
        mesh.facingQuad(a, b, cc, d, uv(a), uv(b), uv(cc), uv(d), TOWARD_VIEWER);
    }
    return mesh.build();
}

bool makeDialImage(const std::string& boldFontPath, Image* image) {
    GlyphRenderer figures(boldFontPath);
    // On a font that fails to load, returns false before `image` is touched.
    if (!figures.ok()) return false;
    const float size = DIAL_PICTURE, centre = size / 2, outer = size / 2;
    // Same ratio as the mesh: 128 * 68 / 100 is about 87 pixels.
    const float inner = outer * DIAL_INNER_PIXELS / DIAL_OUTER_PIXELS;
    *image = Image(DIAL_PICTURE, DIAL_PICTURE, {0, 0, 0});
    image->fillRing(centre, centre, inner, outer, {24, 26, 34});
    image->fillRing(centre, centre, outer - 4, outer, {175, 180, 190});
    image->fillRing(centre, centre, inner, inner + 3, {110, 114, 122});
    auto polar = [&](float degrees, float r) {
        float a = degrees * PI / 180;
        // The y is subtracted because picture rows run downward while angles turn anticlockwise
        // from +x.
        return std::pair<float, float>{centre + r * std::cos(a), centre - r * std::sin(a)};
    };
    // The red zone at the top of the range, from full speed on a level road upward.
    for (float d = needleDegrees(DIAL_TOP_SPEED); d <= needleDegrees(DIAL_RED_SPEED); d += 0.5f) {
        // Discs 3.2 wide every half degree at radius 119 overlap into one solid arc.
        auto [x, y] = polar(d, outer - 9);
        image->fillDisc(x, y, 3.2f, {200, 30, 25});
    }
    figures.setPixelSize(15);
    for (int speed = 0; speed <= int(DIAL_TOP_SPEED); speed += 100) {
        // Every 200 gets a longer tick and a figure. For example, 400 is printed as "40".
        const bool major = speed % 200 == 0;
        const float d = needleDegrees(float(speed));
        const float a = d * PI / 180, r0 = outer - (major ? 22 : 15), r1 = outer - 5;
        // A tick as a thin quad along the radius.
        const float w = major ? 1.6f : 1.0f, nx = -std::sin(a) * w, ny = -std::cos(a) * w;
        auto [x0, y0] = polar(d, r0);
        auto [x1, y1] = polar(d, r1);
        image->fillPolygon({x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny},
                           {240, 240, 240});
        if (major) {
            auto [tx, ty] = polar(d, outer - 32);
            figures.drawCentred(image, std::to_string(speed / 10), tx, ty + 5, {240, 240, 240});
        }
    }
    // The unit in the part of the ring the needle never reaches.
    auto [ux, uy] = polar(135, outer - 22);
    figures.setPixelSize(14);
    figures.drawCentred(image, "km/h", ux, uy + 5, {200, 205, 215});
    return true;
}
