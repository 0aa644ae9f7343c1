// Fuzz target for the .bin mesh reader: size rule, stored values, re-encoding, the loader's warning.
#include <cstring>
#include <string>

#include "assets/mesh.h"
#include "assets/mesh_file.h"
#include "fuzz_support.h"
#include "platform/script.h"

namespace {

// Compares the raw bits rather than float values, so two NaNs with the same bits count as equal
// and 0.0 and -0.0 do not; an empty pair skips memcmp, whose data pointers may be null.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// Holds when the floats, as laid out in memory, equal the file bytes at p; an empty array matches
// anything.
bool floatsAt(const uint8_t* p, const std::vector<float>& values) {
    return values.empty() || std::memcmp(p, values.data(), values.size() * sizeof(float)) == 0;
}

// Whether the file holds everything its counts announce, worked out apart from the reader.
bool wellFormed(const uint8_t* data, size_t size, std::vector<int64_t>* counts, int64_t* total) {
    if (size < size_t(MESH_HEADER_SIZE)) return false;
    int64_t groups = readI32(data + 4);
    // The 48-bytes-per-group check comes before the counts are read, so each count at 20 + 24 * g
    // lies inside the data; int64_t keeps 48 * groups from overflowing for any 32-bit count.
    if (groups < 0 || 20 + 48 * groups > int64_t(size)) return false;
    *total = 0;
    for (int64_t g = 0; g < groups; ++g) {
        int64_t n = readI32(data + 20 + 24 * g);
        // A negative vertex count makes the file damaged, even when the size would otherwise
        // suffice.
        if (n < 0) return false;
        counts->push_back(n);
        *total += n;
    }
    // The size rule is 20 header bytes, 48 per group and 44 per vertex; one group of 3 vertices
    // needs 20 + 48 + 132 = 200 bytes. Bytes beyond that are allowed.
    return 20 + 48 * groups + 44 * *total <= int64_t(size);
}

}  // namespace

// The Mesh object loads the same bytes from a file: the same groups, or one warning naming the file.
void checkLoader(const uint8_t* data, size_t size, bool expected, size_t groups) {
    scriptClearMessages();
    Mesh loaded;
    const char* path = writeScratch(data, size);
    FUZZ_CHECK(loaded.loadFromFile(path) == expected);
    FUZZ_CHECK(loaded.groupCount == int32_t(loaded.groups.size()));
    if (expected) {
        FUZZ_CHECK(loaded.groups.size() == groups && scriptMessages().empty());
    } else {
        FUZZ_CHECK(loaded.groups.empty());
        FUZZ_CHECK(scriptMessages().size() == 1);
        FUZZ_CHECK(scriptMessages()[0].text == "Damaged mesh file " + std::string(path) + ".");
    }
    scriptClearMessages();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    removeScratchAtExit();
    MeshFile mesh;
    mesh.groups.resize(2);  // stale groups must not survive a failed parse
    MeshReadResult result = parseMeshFile(data, size, &mesh);
    std::vector<int64_t> counts;
    int64_t total = 0;
    bool expected = wellFormed(data, size, &counts, &total);
    FUZZ_CHECK((result == MESH_READ_OK) == expected);
    // The loader is checked before the early return, so damaged inputs exercise its warning as
    // well.
    checkLoader(data, size, expected, counts.size());
    if (result != MESH_READ_OK) {
        FUZZ_CHECK(result == MESH_READ_DAMAGED);
        FUZZ_CHECK(mesh.groups.empty());
        scriptClearMessages();
        return 0;
    }

    FUZZ_CHECK(mesh.groups.size() == counts.size());
    // Every group's positions come first, then every group's normals, then every group's texture
    // coordinates, each section holding the groups in order.
    const uint8_t* positions = data + 20 + 48 * counts.size();
    const uint8_t* normals = positions + 12 * total;
    const uint8_t* texCoords = normals + 12 * total;
    for (size_t g = 0; g < counts.size(); ++g) {
        const MeshGroup& group = mesh.groups[g];
        size_t n = size_t(counts[g]);
        FUZZ_CHECK(group.positions.size() == 3 * n && group.normals.size() == 3 * n &&
                   group.texCoords.size() == 2 * n);
        FUZZ_CHECK(group.vertexCount() == int32_t(n));
        // Each group's 24 bounds bytes sit after all the 24-byte count records, at 20 + 24 *
        // groups + 24 * g.
        FUZZ_CHECK(std::memcmp(&group.bounds, data + 20 + 24 * counts.size() + 24 * g, 24) == 0);
        FUZZ_CHECK(floatsAt(positions, group.positions) && floatsAt(normals, group.normals) &&
                   floatsAt(texCoords, group.texCoords));
        // Each group advances by its own count: 12 bytes per vertex for positions and normals, 8
        // for texture coordinates.
        positions += 12 * n, normals += 12 * n, texCoords += 8 * n;
    }

    // Writing what was read and reading it back gives the same arrays, bit for bit (NaNs included).
    std::vector<uint8_t> bytes;
    FUZZ_CHECK(encodeMeshFile(mesh, &bytes));
    // Encoding yields exactly the size the rule demands, so any trailing bytes the input carried
    // are dropped.
    FUZZ_CHECK(int64_t(bytes.size()) == 20 + 48 * int64_t(counts.size()) + 44 * total);
    MeshFile again;
    FUZZ_CHECK(parseMeshFile(bytes.data(), bytes.size(), &again) == MESH_READ_OK);
    FUZZ_CHECK(again.groups.size() == mesh.groups.size());
    for (size_t g = 0; g < mesh.groups.size(); ++g) {
        FUZZ_CHECK(sameBits(again.groups[g].positions, mesh.groups[g].positions));
        FUZZ_CHECK(sameBits(again.groups[g].normals, mesh.groups[g].normals));
        FUZZ_CHECK(sameBits(again.groups[g].texCoords, mesh.groups[g].texCoords));
    }
    scriptClearMessages();
    return 0;
}
