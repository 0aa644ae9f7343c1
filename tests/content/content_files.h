// The generated asset folder as the content tests see it: its file list, raw bytes and decoded parts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/bmp_decoder.h"
#include "assets/mesh_file.h"

// Every file the game reads from doku/, by its path under doku/, as the manifest and the sound table
// list them.
extern const std::vector<std::string> MANIFEST_PICTURES;
extern const std::vector<std::string> MANIFEST_MESHES;
extern const std::vector<std::string> OTHER_FILES;  // font, sounds, music, checkpoints

std::vector<uint8_t> readAssetBytes(const std::string& relative);
bool readAssetPicture(const std::string& relative, ImageRecord* image);
bool readAssetMesh(const std::string& relative, MeshFile* mesh);

// One triangle of a mesh file, with the normals stored at its corners.
struct Triangle {
    float p[3][3];
    float n[3][3];
};
std::vector<Triangle> trianglesOf(const MeshFile& mesh);
