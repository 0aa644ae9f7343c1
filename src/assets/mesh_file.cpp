// Reading and writing the .bin mesh file format.
#include "assets/mesh_file.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/whole_file.h"

namespace {

// Least significant byte first, whatever the host's byte order.
void appendUint32(std::vector<uint8_t>* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes->push_back(uint8_t(value >> (8 * i)));
}

// memcpy copies the value's bits into a uint32_t without a cast between the types.
void appendInt32(std::vector<uint8_t>* bytes, int32_t value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    appendUint32(bytes, bits);
}

void appendFloat(std::vector<uint8_t>* bytes, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    appendUint32(bytes, bits);
}

// Reads `count` floats per vertex of every group, in group order, into the member `field`.
void readBlock(const uint8_t** cursor, MeshFile* mesh, const std::vector<int32_t>& vertexCounts,
               int perVertex, std::vector<float> MeshGroup::*field) {
    // The cursor moves 4 bytes per float. parseOrThrow's size check has already proved every block
    // present. For 10 vertices at 3 per vertex, 30 floats are read.
    for (size_t g = 0; g < mesh->groups.size(); ++g) {
        std::vector<float>& values = mesh->groups[g].*field;
        values.resize(size_t(vertexCounts[g]) * perVertex);
        for (float& value : values) {
            value = readLeFloat(*cursor);
            *cursor += 4;
        }
    }
}

// The first vertex seeds the box; a group with no vertices gets an all-zero box.
GroupBounds boundsOf(const MeshGroup& group) {
    GroupBounds bounds = {};
    for (int32_t i = 0; i < group.vertexCount(); ++i) {
        const float* p = &group.positions[size_t(i) * 3];
        if (i == 0) {
            bounds = {p[0], p[0], p[1], p[1], p[2], p[2]};
            continue;
        }
        if (p[0] < bounds.minX) bounds.minX = p[0];
        if (p[0] > bounds.maxX) bounds.maxX = p[0];
        if (p[1] < bounds.minY) bounds.minY = p[1];
        if (p[1] > bounds.maxY) bounds.maxY = p[1];
        if (p[2] < bounds.minZ) bounds.minZ = p[2];
        if (p[2] > bounds.maxZ) bounds.maxZ = p[2];
    }
    return bounds;
}

}  // namespace

namespace {

// Checks the header, the tables and the total data size before it allocates any vertex array. A
// bad_alloc is left for parseMeshFile to catch.
MeshReadResult parseOrThrow(const uint8_t* data, size_t size, MeshFile* mesh) {
    if (size < size_t(MESH_HEADER_SIZE)) return MESH_READ_DAMAGED;
    // The group count is word 1 of the header, at byte 4.
    int32_t groupCount = readLeInt32(data + 4);
    if (groupCount < 0) return MESH_READ_DAMAGED;
    // 64-bit sums: a count near 2^31 times the record size cannot wrap.
    uint64_t tablesEnd = uint64_t(MESH_HEADER_SIZE) +
                         uint64_t(groupCount) * (MESH_GROUP_RECORD_SIZE + MESH_BOUNDS_RECORD_SIZE);
    if (tablesEnd > size) return MESH_READ_DAMAGED;

    // tablesEnd <= size bounds this allocation to one entry per 48 bytes of input.
    std::vector<int32_t> vertexCounts(static_cast<size_t>(groupCount));
    uint64_t vertexTotal = 0;
    for (int32_t g = 0; g < groupCount; ++g) {
        // Each group's vertex count is the first word of its 24-byte record.
        int32_t count = readLeInt32(data + MESH_HEADER_SIZE + size_t(g) * MESH_GROUP_RECORD_SIZE);
        if (count < 0) return MESH_READ_DAMAGED;
        vertexCounts[size_t(g)] = count;
        vertexTotal += uint64_t(count);
    }
    // One group of 3 vertices needs 20 + 48 = 68 bytes of tables plus 3 * 44 = 132 bytes of vertex
    // data: 200 bytes.
    if (tablesEnd + vertexTotal * MESH_BYTES_PER_VERTEX > size) return MESH_READ_DAMAGED;

    mesh->groups.resize(size_t(groupCount));
    // The bounds table follows the group table directly.
    const uint8_t* bounds = data + MESH_HEADER_SIZE + size_t(groupCount) * MESH_GROUP_RECORD_SIZE;
    for (MeshGroup& group : mesh->groups) {
        GroupBounds& b = group.bounds;
        float* fields[6] = {&b.minX, &b.maxX, &b.minY, &b.maxY, &b.minZ, &b.maxZ};
        for (int i = 0; i < 6; ++i) *fields[i] = readLeFloat(bounds + 4 * i);
        bounds += MESH_BOUNDS_RECORD_SIZE;
    }
    const uint8_t* cursor = data + tablesEnd;
    // The blocks are read in file order (positions, normals, texture coordinates), each one
    // covering every group.
    readBlock(&cursor, mesh, vertexCounts, 3, &MeshGroup::positions);
    readBlock(&cursor, mesh, vertexCounts, 3, &MeshGroup::normals);
    readBlock(&cursor, mesh, vertexCounts, 2, &MeshGroup::texCoords);
    // The fourth block is covered by the size check above and not kept: nothing uses it.
    return MESH_READ_OK;
}

}  // namespace

// On any failure the groups are cleared and their memory released, so a partial parse leaves
// nothing behind.
MeshReadResult parseMeshFile(const uint8_t* data, size_t size, MeshFile* mesh) {
    mesh->groups.clear();
    MeshReadResult result;
    try {
        result = parseOrThrow(data, size, mesh);
    } catch (const std::bad_alloc&) {
        result = MESH_READ_OUT_OF_MEMORY;
    }
    if (result != MESH_READ_OK) {
        mesh->groups.clear();
        mesh->groups.shrink_to_fit();
    }
    return result;
}

MeshReadResult readMeshFile(const char* path, MeshFile* mesh) {
    mesh->groups.clear();
    std::vector<uint8_t> bytes;
    switch (readWholeFile(path, &bytes)) {
        case WHOLE_FILE_OK:
            break;
        case WHOLE_FILE_OUT_OF_MEMORY:
            return MESH_READ_OUT_OF_MEMORY;
        case WHOLE_FILE_UNREADABLE:
        case WHOLE_FILE_TOO_LARGE:
            return MESH_READ_OPEN_FAILED;
    }
    return parseMeshFile(bytes.data(), bytes.size(), mesh);
}

// Every group is checked before a single byte is appended, so a false result leaves `bytes` empty.
// Positions whose count is not a multiple of 3 also fail, since n * 3 then differs from their
// size.
bool encodeMeshFile(const MeshFile& mesh, std::vector<uint8_t>* bytes) {
    bytes->clear();
    size_t vertexTotal = 0;
    for (const MeshGroup& group : mesh.groups) {
        size_t n = group.positions.size() / 3;
        if (group.positions.size() != n * 3 || group.normals.size() != n * 3 ||
            group.texCoords.size() != n * 2)
            return false;
        vertexTotal += n;
    }
    // 48 bytes per group: one group record and one bounds record.
    bytes->reserve(MESH_HEADER_SIZE + mesh.groups.size() * 48 + vertexTotal * MESH_BYTES_PER_VERTEX);
    // The header: word 0 reserved, word 1 the group count, then three reserved words.
    appendInt32(bytes, 0);
    appendInt32(bytes, int32_t(mesh.groups.size()));
    for (int i = 0; i < 3; ++i) appendInt32(bytes, 0);
    for (const MeshGroup& group : mesh.groups) {
        appendInt32(bytes, group.vertexCount());
        for (int i = 0; i < 5; ++i) appendInt32(bytes, 0);
    }
    for (const MeshGroup& group : mesh.groups) {
        GroupBounds b = boundsOf(group);
        for (float value : {b.minX, b.maxX, b.minY, b.maxY, b.minZ, b.maxZ}) appendFloat(bytes, value);
    }
    for (const MeshGroup& group : mesh.groups)
        for (float value : group.positions) appendFloat(bytes, value);
    for (const MeshGroup& group : mesh.groups)
        for (float value : group.normals) appendFloat(bytes, value);
    for (const MeshGroup& group : mesh.groups)
        for (float value : group.texCoords) appendFloat(bytes, value);
    // The fourth block: 12 zero bytes per vertex.
    bytes->insert(bytes->end(), vertexTotal * 12, 0);
    return true;
}

bool writeMeshFile(const char* path, const MeshFile& mesh) {
    std::vector<uint8_t> bytes;
    if (!encodeMeshFile(mesh, &bytes)) return false;
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write; the result is true only if both the write and
    // the close succeed.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}
