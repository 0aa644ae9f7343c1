// Picks the checkpoint places from the street grid and writes doku/harita/check.p.
#include "checkpoints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "town_layout.h"

std::vector<Vec3> chooseCheckpoints() {
    // Candidates: every junction and the middle of every street piece.
    std::vector<Vec3> candidates;
    for (int i = 0; i < STREET_COLUMNS; ++i)
        for (int j = 0; j < STREET_ROWS; ++j) {
            float x = columnX(i), z = rowZ(j);
            candidates.push_back({x, CHECKPOINT_Y, z});
            if (j + 1 < STREET_ROWS) candidates.push_back({x, CHECKPOINT_Y, (z + rowZ(j + 1)) / 2});
            if (i + 1 < STREET_COLUMNS) candidates.push_back({(x + columnX(i + 1)) / 2, CHECKPOINT_Y, z});
        }
    // The first target lies on the cross street straight ahead of the player's box: the player's
    // quicker throttle takes it, if the player sets off at once, before a computer taxi can turn to it.
    std::vector<Vec3> chosen = {{PLAYER_START_X, CHECKPOINT_Y, rowZ(3)}};
    std::vector<float> nearest(candidates.size(), 1e30f);
    while (int(chosen.size()) < CHECKPOINT_COUNT) {
        const Vec3& last = chosen.back();
        size_t best = 0;
        for (size_t k = 0; k < candidates.size(); ++k) {
            const Vec3& c = candidates[k];
            if (!MAP_AREA.contains(c.x, c.z))
                nearest[k] = -1;
            else
                nearest[k] = std::min(nearest[k], std::hypot(c.x - last.x, c.z - last.z));
            // Ties go to the earliest candidate, so the choice never depends on rounding noise alone.
            if (nearest[k] > nearest[best]) best = k;
        }
        chosen.push_back(candidates[best]);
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
