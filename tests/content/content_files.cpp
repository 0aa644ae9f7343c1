// Reading the generated folder through the game's own decoders.
#include "content_files.h"

#include <cstdio>

#include "assets/asset_files.h"
#include "audio/sound_table.h"
#include "content_scene.h"

namespace {

// Maps each row's path through underAssetFolder in table order; N comes from the array itself, so
// any table whose rows have a path member works.
template <typename Row, size_t N>
std::vector<std::string> pathsOf(const Row (&rows)[N]) {
    std::vector<std::string> paths;
    for (const Row& row : rows) paths.push_back(underAssetFolder(row.path));
    return paths;
}

std::vector<std::string> otherFiles() {
    // The checkpoint file comes first, then the music, then each sound in the sound table's order.
    std::vector<std::string> paths = {underAssetFolder(CHECKPOINT_PATH), underAssetFolder(MUSIC_PATH)};
    for (const std::string& sound : pathsOf(SOUND_TABLE)) paths.push_back(sound);
    return paths;
}

}  // namespace

const std::vector<std::string> MANIFEST_PICTURES = pathsOf(PICTURE_FILES);
const std::vector<std::string> MANIFEST_MESHES = pathsOf(MESH_FILES);
const std::vector<std::string> OTHER_FILES = otherFiles();

// Reads in 64 KiB chunks until fread yields nothing; a file that will not open gives an empty
// vector, just as a zero-length file does.
std::vector<uint8_t> readAssetBytes(const std::string& relative) {
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen((assetFolder() + "/" + relative).c_str(), "rb");
    if (!file) return bytes;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return bytes;
}

bool readAssetPicture(const std::string& relative, ImageRecord* image) {
    std::vector<uint8_t> bytes = readAssetBytes(relative);
    // An empty read fails here, before the decoder is ever called.
    return !bytes.empty() && decodeBmp(bytes.data(), bytes.size(), image) == BMP_OK;
}

bool readAssetMesh(const std::string& relative, MeshFile* mesh) {
    return readMeshFile((assetFolder() + "/" + relative).c_str(), mesh) == MESH_READ_OK;
}

// Vertices are taken three at a time, with no index list. Leftovers are dropped: 7 vertices give
// triangles at 0 and 3, and vertex 6 is skipped.
std::vector<Triangle> trianglesOf(const MeshFile& mesh) {
    std::vector<Triangle> triangles;
    for (const MeshGroup& group : mesh.groups)
        for (int32_t first = 0; first + 2 < group.vertexCount(); first += 3) {
            Triangle t;
            for (int corner = 0; corner < 3; ++corner)
                for (int axis = 0; axis < 3; ++axis) {
                    // Positions and normals both hold three floats per vertex, so a vertex's x is
                    // at index vertex * 3.
                    t.p[corner][axis] = group.positions[size_t(first + corner) * 3 + axis];
                    t.n[corner][axis] = group.normals[size_t(first + corner) * 3 + axis];
                }
            triangles.push_back(t);
        }
    return triangles;
}
