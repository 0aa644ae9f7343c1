// Where the town's streets, blocks, start plaza and fence lie, in road-mesh coordinates (y up, road at 0).
#pragma once

#include <vector>

struct Rect {
    float x0, z0, x1, z1;  // x0 < x1, z0 < z1
    bool contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

constexpr float STREET_WIDTH = 140;  // kerb to kerb: two 60-unit lanes and painted kerbs
constexpr float KERB_WIDTH = 10;
constexpr int STREET_COLUMNS = 12;  // streets running along z, at x = FIRST_COLUMN_X + i * COLUMN_SPACING
constexpr float FIRST_COLUMN_X = -1920;
constexpr float COLUMN_SPACING = 700;
constexpr int STREET_ROWS = 14;  // streets running along x, at z = FIRST_ROW_Z + j * ROW_SPACING
constexpr float FIRST_ROW_Z = -2700;
constexpr float ROW_SPACING = 820;

constexpr float columnX(int i) {
    return FIRST_COLUMN_X + float(i) * COLUMN_SPACING;
}
constexpr float rowZ(int j) {
    return FIRST_ROW_Z + float(j) * ROW_SPACING;
}

// The asphalt square the seven cars start on (they stand at z = 30, x = 0 to 360, facing -z). It
// joins the cross street ahead of them; beyond that a boulevard as wide as the square leads on in
// -z to the next cross street, so every car starts with road ahead of it.
constexpr float START_COLUMN_X = 180;  // the street that runs through both
constexpr float PLAYER_START_X = 0;    // the player's box on the start line
constexpr Rect START_PLAZA = {-100, rowZ(3) + STREET_WIDTH / 2, 460, 150};
constexpr Rect START_BOULEVARD = {-100, rowZ(2) + STREET_WIDTH / 2, 460, rowZ(3) - STREET_WIDTH / 2};

// The rectangle the cars cannot leave, and the fence just outside it.
constexpr Rect MAP_AREA = {-2050, -2780, 5860, 8020};
constexpr Rect FENCE_LINE = {-2085, -2815, 5895, 8055};
// How far the grass runs beyond the fence: as far as a car at the fence can see (the far plane, 6000).
constexpr Rect GROUND_AREA = {-8200, -8900, 12000, 14200};
// Beyond the fence, out from its line: a row of trees, then the front and back rows of buildings. A
// chase camera stands at most 150 behind a car, so up to 115 beyond the fence: nothing stands there.
constexpr float SKYLINE_TREES = 150, SKYLINE_FRONT_ROW = 230, SKYLINE_BACK_ROW = 470;

// The outer edges of the street grid.
Rect streetGridArea();
// Road surface: a street, a junction, the start plaza or the boulevard.
bool onRoad(float x, float z);
// `a` minus `b`, as up to four rectangles.
std::vector<Rect> subtract(const Rect& a, const Rect& b);
// `a` minus the plaza and the boulevard, each first shrunk by `margin` on every side.
std::vector<Rect> outsideStartArea(const Rect& a, float margin = 0);
