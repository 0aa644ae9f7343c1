// The .bin mesh file: its parsed form, the bounds-checked reader and the writer (no GL here).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Layout, all little-endian, no padding (G groups, V vertices over all groups):
//   header       20 bytes: five int32, word 1 is the group count, the others are reserved (written 0)
//   group table  24 x G:   int32 vertex count, then five reserved int32 (written 0)
//   bounds table 24 x G:   float minX, maxX, minY, maxY, minZ, maxZ
//   positions    12 x V,  normals 12 x V,  texture coordinates 8 x V,  a fourth block 12 x V (unused,
//   written 0), each block group by group. Every three vertices of a group make one triangle.

constexpr int32_t MESH_HEADER_SIZE = 20;
constexpr int32_t MESH_GROUP_RECORD_SIZE = 24;
constexpr int32_t MESH_BOUNDS_RECORD_SIZE = 24;
constexpr int32_t MESH_BYTES_PER_VERTEX = 44;  // 12 position + 12 normal + 8 texture coordinate + 12 unused

// A group's axis-aligned box, as the bounds table stores it.
struct GroupBounds {
    float minX, maxX, minY, maxY, minZ, maxZ;
};

// One group of independent triangles. The three arrays must describe the same number of vertices.
struct MeshGroup {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> normals;    // nx, ny, nz per vertex; need not be unit length
    std::vector<float> texCoords;  // s, t per vertex; t = 0 is the bottom row of the picture
    GroupBounds bounds = {};       // as read; the writer computes its own from the positions

    int32_t vertexCount() const { return int32_t(positions.size() / 3); }
};

struct MeshFile {
    std::vector<MeshGroup> groups;
};

enum MeshReadResult {
    MESH_READ_OK,
    MESH_READ_OPEN_FAILED,    // missing, not a regular file, larger than the readers' cap, or unreadable
    MESH_READ_DAMAGED,        // a negative count, or sizes that the data does not hold
    MESH_READ_OUT_OF_MEMORY,  // the arrays the file asks for could not be had
};

// Parses `size` bytes into `mesh`. Never reads past the data, allocates only what the data holds and
// throws nothing; on failure `mesh` is left empty. Bytes after the last block are ignored.
MeshReadResult parseMeshFile(const uint8_t* data, size_t size, MeshFile* mesh);
// Reads and parses the file at `path`; throws nothing.
MeshReadResult readMeshFile(const char* path, MeshFile* mesh);

// The bytes of `mesh` in the file format. Reserved words and the fourth block are written as zeros and
// each group's bounds are computed from its positions. Returns false (and leaves `bytes` empty) when a
// group's normals or texture coordinates do not match its position count.
bool encodeMeshFile(const MeshFile& mesh, std::vector<uint8_t>* bytes);
// Encodes `mesh` and writes it to `path`; false when the mesh is inconsistent or the file cannot be written.
bool writeMeshFile(const char* path, const MeshFile& mesh);
