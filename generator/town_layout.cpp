// The street grid arithmetic shared by the road, the grass and the checkpoints.
#include "town_layout.h"

#include <algorithm>

// With half a street on each side of the outer lines, this gives columns -1920 to 5780 and rows
// -2700 to 7960, so {-1990, -2770, 5850, 8030}.
Rect streetGridArea() {
    const float h = STREET_WIDTH / 2;
    return {columnX(0) - h, rowZ(0) - h, columnX(STREET_COLUMNS - 1) + h, rowZ(STREET_ROWS - 1) + h};
}

// Plaza and boulevard are tested first. A grid point is road if it lies within half a street width
// of any column or row line; edges count as road.
bool onRoad(float x, float z) {
    if (START_PLAZA.contains(x, z) || START_BOULEVARD.contains(x, z)) return true;
    if (!streetGridArea().contains(x, z)) return false;
    const float h = STREET_WIDTH / 2;
    for (int i = 0; i < STREET_COLUMNS; ++i)
        if (x >= columnX(i) - h && x <= columnX(i) + h) return true;
    for (int j = 0; j < STREET_ROWS; ++j)
        if (z >= rowZ(j) - h && z <= rowZ(j) + h) return true;
    return false;
}

// A zero-area overlap, such as touching edges, returns `a` whole. The side pieces span only the
// cut's z range, so no two pieces overlap. The result is empty when `b` covers `a`.
std::vector<Rect> subtract(const Rect& a, const Rect& b) {
    Rect cut = {std::max(a.x0, b.x0), std::max(a.z0, b.z0), std::min(a.x1, b.x1), std::min(a.z1, b.z1)};
    if (cut.x0 >= cut.x1 || cut.z0 >= cut.z1) return {a};
    std::vector<Rect> parts;
    // Full-width bands before and after the cut along z, then the two sides beside it.
    if (a.z0 < cut.z0) parts.push_back({a.x0, a.z0, a.x1, cut.z0});
    if (cut.z1 < a.z1) parts.push_back({a.x0, cut.z1, a.x1, a.z1});
    if (a.x0 < cut.x0) parts.push_back({a.x0, cut.z0, cut.x0, cut.z1});
    if (cut.x1 < a.x1) parts.push_back({cut.x1, cut.z0, a.x1, cut.z1});
    return parts;
}

// Each pass re-cuts every piece so far, so the result can hold up to sixteen pieces. A positive
// margin leaves the result reaching `margin` into each start area.
std::vector<Rect> outsideStartArea(const Rect& a, float margin) {
    std::vector<Rect> parts = {a};
    for (const Rect& area : {START_PLAZA, START_BOULEVARD}) {
        Rect cut = {area.x0 + margin, area.z0 + margin, area.x1 - margin, area.z1 - margin};
        std::vector<Rect> next;
        for (const Rect& part : parts)
            for (const Rect& piece : subtract(part, cut)) next.push_back(piece);
        parts = next;
    }
    return parts;
}
