// The .bin mesh format: round trips, the byte layout, and damaged files.
#include "assets/mesh_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "allocation_hooks.h"
#include "guarded_bytes.h"

namespace {

// Three groups holding 6, 0 and 3 vertices, 9 in all. The empty middle group checks that a zero
// count does not shift the later groups.
MeshFile twoGroupMesh() {
    MeshFile mesh;
    MeshGroup a;
    a.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, -2.5f, 3, 7, 4, -1, 0.25f, 9, 9, -9};
    a.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0};
    a.texCoords = {0, 0, 1, 0, 0, 1, 0.5f, 0.5f, 1, 1, 0.125f, 0.875f};
    MeshGroup empty;
    MeshGroup b;
    b.positions = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    b.normals = {0, 1, 0, 0, 1, 0, 0, 1, 0};
    b.texCoords = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    mesh.groups = {a, empty, b};
    return mesh;
}

// EXPECT rather than ASSERT, so the helper still returns the bytes while the failure is recorded.
std::vector<uint8_t> encoded(const MeshFile& mesh) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(encodeMeshFile(mesh, &bytes));
    return bytes;
}

// Stores the value's two's-complement bits little-endian, so negative counts such as -1 become FF
// FF FF FF.
void putInt32(std::vector<uint8_t>* bytes, size_t offset, int32_t value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i) (*bytes)[offset + i] = uint8_t(bits >> (8 * i));
}

// Reads four little-endian bytes as a float; the layout test uses it for counts as well as
// coordinates.
float floatAt(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t(bytes[offset + i]) << (8 * i);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

void expectSameGeometry(const MeshFile& a, const MeshFile& b) {
    ASSERT_EQ(a.groups.size(), b.groups.size());
    for (size_t g = 0; g < a.groups.size(); ++g) {
        EXPECT_EQ(a.groups[g].positions, b.groups[g].positions) << "group " << g;
        EXPECT_EQ(a.groups[g].normals, b.groups[g].normals) << "group " << g;
        EXPECT_EQ(a.groups[g].texCoords, b.groups[g].texCoords) << "group " << g;
    }
}

// Goes through a real file, so writeMeshFile and readMeshFile are both covered; the empty group
// must survive as a group with no vertices.
TEST(MeshFile, WrittenThenReadIsTheSameMesh) {
    MeshFile mesh = twoGroupMesh();
    std::string path = ::testing::TempDir() + "round_trip.bin";
    ASSERT_TRUE(writeMeshFile(path.c_str(), mesh));
    MeshFile read;
    ASSERT_EQ(readMeshFile(path.c_str(), &read), MESH_READ_OK);
    expectSameGeometry(mesh, read);
    EXPECT_EQ(read.groups[0].vertexCount(), 6);
    EXPECT_EQ(read.groups[1].vertexCount(), 0);
    EXPECT_EQ(read.groups[2].vertexCount(), 3);
    std::remove(path.c_str());
}

// Layout used below: a 20-byte header, a 24-byte record per group starting with its vertex count,
// 24 bytes of bounds per group, then per vertex 12 bytes of positions, 12 of normals, 8 of texture
// coordinates and 12 zero bytes. Here that is 20 + 144 + 396 = 560 bytes.
TEST(MeshFile, LayoutMatchesTheFormat) {
    std::vector<uint8_t> bytes = encoded(twoGroupMesh());
    const size_t groups = 3, vertices = 9;
    ASSERT_EQ(bytes.size(), 20 + 48 * groups + 44 * vertices);
    // Header word 1 and the first word of each group record are the counts; the rest are zero.
    for (size_t word = 0; word < 5; ++word)
        EXPECT_EQ(floatAt(bytes, 4 * word) == 0, word != 1) << "header word " << word;
    // The group count, and each group's vertex count at 20 + 24 * group, so at offsets 20, 44 and
    // 68.
    EXPECT_EQ(bytes[4], 3);
    EXPECT_EQ(bytes[20], 6);
    EXPECT_EQ(bytes[44], 0);
    EXPECT_EQ(bytes[68], 3);
    // Bounds of group 0 in the order minX, maxX, minY, maxY, minZ, maxZ.
    const size_t bounds = 20 + 24 * groups;
    // Group 0's x values run from -2.5 to 9, its y values from -1 to 9, and its z values from -9
    // to 7.
    const float expected[6] = {-2.5f, 9, -1, 9, -9, 7};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(floatAt(bytes, bounds + 4 * i), expected[i]) << i;
    // Each block holds group 0's vertices, then group 2's: the first normal of group 2 follows the positions.
    const size_t positions = 20 + 48 * groups;
    // Group 0 holds 6 vertices of 12 bytes, so offset 72 is group 2's first x, which is 10.
    EXPECT_EQ(floatAt(bytes, positions + 12 * 6), 10.0f);
    // The normal block starts 12 * 9 bytes later; skipping group 0's six normals and 4 more bytes
    // gives the y of group 2's first normal (0, 1, 0).
    EXPECT_EQ(floatAt(bytes, positions + 12 * vertices + 12 * 6 + 4), 1.0f);
    // The coordinate block starts 24 * 9 bytes after the positions; skipping six pairs gives group
    // 2's first s, 0.1.
    EXPECT_EQ(floatAt(bytes, positions + 24 * vertices + 8 * 6), 0.1f);
    // The last 12 bytes per vertex, 108 here, are all zero.
    for (size_t i = positions + 32 * vertices; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
}

// Scrambles every header word except the group count, and words 1 to 5 of each group record, then
// appends 5 bytes. The parse must still give the same mesh, which shows that only the counts are
// read from these words.
TEST(MeshFile, ReservedWordsAndTrailingBytesAreIgnored) {
    std::vector<uint8_t> bytes = encoded(twoGroupMesh());
    for (size_t word : {0, 2, 3, 4}) putInt32(&bytes, 4 * word, -12345);
    for (size_t group = 0; group < 3; ++group)
        for (size_t word = 1; word < 6; ++word) putInt32(&bytes, 20 + 24 * group + 4 * word, 0x7FFFFFFF);
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
    MeshFile read;
    ASSERT_EQ(parseMeshFile(bytes.data(), bytes.size(), &read), MESH_READ_OK);
    expectSameGeometry(twoGroupMesh(), read);
}

// Each group needs 3 position and 3 normal floats plus 2 coordinates per vertex. One short or one
// extra array fails, and the output, filled beforehand with one byte, must come back empty.
TEST(MeshFile, InconsistentArraysAreNotWritten) {
    MeshFile mesh = twoGroupMesh();
    mesh.groups[2].texCoords.pop_back();
    std::vector<uint8_t> bytes = {1};
    EXPECT_FALSE(encodeMeshFile(mesh, &bytes));
    EXPECT_TRUE(bytes.empty());
    mesh = twoGroupMesh();
    mesh.groups[0].normals.push_back(0);
    EXPECT_FALSE(encodeMeshFile(mesh, &bytes));
    mesh = twoGroupMesh();
    mesh.groups[0].positions.push_back(0);
    EXPECT_FALSE(encodeMeshFile(mesh, &bytes));
}

// Every prefix up to one byte short must be refused, and its last byte sits against the guard
// page, so any read past the given length faults. The two groups placed in the output beforehand
// must be cleared.
TEST(MeshFile, EveryTruncationIsDamagedAndNothingIsReadPastTheEnd) {
    std::vector<uint8_t> full = encoded(twoGroupMesh());
    for (size_t length = 0; length < full.size(); ++length) {
        std::vector<uint8_t> prefix(full.begin(), full.begin() + length);
        GuardedBytes guarded(prefix);
        MeshFile read;
        read.groups.resize(2);
        ASSERT_EQ(parseMeshFile(guarded.data(), length, &read), MESH_READ_DAMAGED) << length;
        EXPECT_TRUE(read.groups.empty()) << length;
    }
    GuardedBytes guarded(full);
    MeshFile read;
    EXPECT_EQ(parseMeshFile(guarded.data(), full.size(), &read), MESH_READ_OK);
}

struct DamagedCase {
    const char* name;
    void (*damage)(std::vector<uint8_t>* bytes);
};

// Each case damages a valid 560-byte encoding in one place.
const DamagedCase DAMAGED_CASES[] = {
    {"negative group count", [](std::vector<uint8_t>* b) { putInt32(b, 4, -1); }},
    {"most negative group count", [](std::vector<uint8_t>* b) { putInt32(b, 4, INT32_MIN); }},
    {"group count beyond the file", [](std::vector<uint8_t>* b) { putInt32(b, 4, 4); }},
    {"huge group count", [](std::vector<uint8_t>* b) { putInt32(b, 4, 0x7FFFFFFF); }},
    {"negative vertex count", [](std::vector<uint8_t>* b) { putInt32(b, 20 + 24, -3); }},
    {"vertex count one beyond the file", [](std::vector<uint8_t>* b) { putInt32(b, 20, 7); }},
    {"huge vertex count", [](std::vector<uint8_t>* b) { putInt32(b, 20 + 48, 0x7FFFFFFF); }},
    {"vertex counts whose 32-bit sum wraps",
     [](std::vector<uint8_t>* b) {
         putInt32(b, 20, 0x7FFFFFFF);
         putInt32(b, 44, 0x7FFFFFFF);
         // After wrapping, the sum matches the real total of 9, so comparing that sum with the
         // file size agrees; only the huge separate counts show the damage.
         putInt32(b, 68, 2 + 9);  // 2 * (2^31 - 1) + 11 is 9 modulo 2^32: the file's real total
     }},
};

// A damaged file must not cost more memory than its own size; believing a count near 2^31 would
// call for gigabytes.
TEST(MeshFile, DamagedFilesAreRefusedWithoutLargeAllocations) {
    for (const DamagedCase& c : DAMAGED_CASES) {
        std::vector<uint8_t> bytes = encoded(twoGroupMesh());
        c.damage(&bytes);
        GuardedBytes guarded(bytes);
        MeshFile read;
        // Tracks only the parse itself, starting from zero, so allocations made while building the
        // bytes do not count.
        allocationHooks.largest = 0;
        allocationHooks.track = true;
        MeshReadResult result = parseMeshFile(guarded.data(), bytes.size(), &read);
        allocationHooks.track = false;
        EXPECT_EQ(result, MESH_READ_DAMAGED) << c.name;
        EXPECT_TRUE(read.groups.empty()) << c.name;
        EXPECT_LE(allocationHooks.largest, bytes.size()) << c.name;
    }
}

// A mesh whose arrays cannot be had is a result, never an escaping std::bad_alloc.
TEST(MeshFile, AFailedAllocationIsAResultNotAnException) {
    // 3000 vertices need 36000 bytes of positions alone, far above the 4096-byte limit set below.
    // The file is 20 + 48 + 44 * 3000 = 132068 bytes.
    MeshFile big;
    MeshGroup group;
    group.positions.assign(3 * 3000, 1.0f);
    group.normals.assign(3 * 3000, 0.0f);
    group.texCoords.assign(2 * 3000, 0.5f);
    big.groups = {group};
    // Encoded and written before the limit is set, so only the parse and the read meet it.
    const std::vector<uint8_t> bytes = encoded(big);
    const std::string path = ::testing::TempDir() + "big_mesh.bin";
    ASSERT_TRUE(writeMeshFile(path.c_str(), big));

    GuardedBytes guarded(bytes);
    MeshFile read;
    MeshReadResult parsed = MESH_READ_OK, loaded = MESH_READ_OK;
    allocationHooks.refuseAbove = 4096;
    EXPECT_NO_THROW(parsed = parseMeshFile(guarded.data(), bytes.size(), &read));
    EXPECT_NO_THROW(loaded = readMeshFile(path.c_str(), &read));
    allocationHooks.refuseAbove = 0;
    EXPECT_EQ(parsed, MESH_READ_OUT_OF_MEMORY);
    EXPECT_EQ(loaded, MESH_READ_OUT_OF_MEMORY);
    // The failed read must also clear what the earlier failed parse left in the output.
    EXPECT_TRUE(read.groups.empty());
    // With memory to spare the same file reads.
    EXPECT_EQ(readMeshFile(path.c_str(), &read), MESH_READ_OK);
    expectSameGeometry(read, big);
}

TEST(MeshFile, ZeroGroupsIsAnEmptyMesh) {
    // A header of zeros has a group count of 0, which is valid and needs no further bytes.
    std::vector<uint8_t> bytes(20, 0);
    MeshFile read;
    EXPECT_EQ(parseMeshFile(bytes.data(), bytes.size(), &read), MESH_READ_OK);
    EXPECT_TRUE(read.groups.empty());
}

TEST(MeshFile, MissingFileIsAnOpenFailure) {
    MeshFile read;
    EXPECT_EQ(readMeshFile("no/such/folder/mesh.bin", &read), MESH_READ_OPEN_FAILED);
    // A directory exists but cannot be read as a file, and counts as an open failure too.
    EXPECT_EQ(readMeshFile(::testing::TempDir().c_str(), &read), MESH_READ_OPEN_FAILED);  // a directory
}

}  // namespace
