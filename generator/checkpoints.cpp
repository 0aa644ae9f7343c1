// Picks the checkpoint places from the street grid and writes doku/harita/check.p.
#include "checkpoints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "town_layout.h"

std::vector<Vec3> chooseCheckpoints() {
    // Candidates: a point every 20 along every street.
    std::vector<Vec3> candidates;
    for (int i = 0; i < STREET_COLUMNS; ++i)
        for (float z = rowZ(0); z <= rowZ(STREET_ROWS - 1); z += CANDIDATE_STEP)
            candidates.push_back({columnX(i), CHECKPOINT_Y, z});
    for (int j = 0; j < STREET_ROWS; ++j)
        for (float x = columnX(0); x <= columnX(STREET_COLUMNS - 1); x += CANDIDATE_STEP)
            candidates.push_back({x, CHECKPOINT_Y, rowZ(j)});
    // How far a point lies from the nearest corner of the street grid, along x or z, whichever is more.
    const float cornerX[2] = {columnX(0), columnX(STREET_COLUMNS - 1)};
    const float cornerZ[2] = {rowZ(0), rowZ(STREET_ROWS - 1)};
    auto fromCorner = [&](const Vec3& p) {
        float nearest = 1e30f;
        for (float cx : cornerX)
            for (float cz : cornerZ)
                nearest = std::min(nearest, std::max(std::fabs(p.x - cx), std::fabs(p.z - cz)));
        return nearest;
    };
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Vec3& a, const Vec3& b) {
        const float ka = fromCorner(a), kb = fromCorner(b);
        if (ka != kb) return ka < kb;
        return a.x != b.x ? a.x < b.x : a.z < b.z;
    });
    // The first target lies on the cross street straight ahead of the player's box: the player's
    // quicker throttle takes it, if the player sets off at once, before a computer taxi can turn to it.
    std::vector<Vec3> chosen = {{PLAYER_START_X, CHECKPOINT_Y, rowZ(3)}};
    // The rest fill the streets round the four corners outward, each at least CHECKPOINT_SPACING from
    // the others.
    for (const Vec3& c : candidates) {
        if (int(chosen.size()) == CHECKPOINT_COUNT) break;
        if (!MAP_AREA.contains(c.x, c.z)) continue;
        bool clear = true;
        for (const Vec3& p : chosen) clear = clear && std::hypot(c.x - p.x, c.z - p.z) >= CHECKPOINT_SPACING;
        if (clear) chosen.push_back(c);
    }
    return chosen;
}

std::vector<unsigned char> encodeCheckpointFile(const std::vector<Vec3>& points) {
    std::vector<unsigned char> out;
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back((unsigned char)(v >> (8 * i)));
    };
    auto putFloat = [&](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        put(bits);
    };
    put(uint32_t(points.size()));
    for (int pass = 0; pass < 2; ++pass)
        for (const Vec3& p : points) {
            putFloat(p.x);
            putFloat(p.y);
            putFloat(p.z);
        }
    return out;
}

bool writeCheckpointFile(const std::string& path) {
    std::vector<Vec3> points = chooseCheckpoints();
    if (points.size() != size_t(CHECKPOINT_COUNT)) return false;
    std::vector<unsigned char> bytes = encodeCheckpointFile(points);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}
