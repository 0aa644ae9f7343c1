// Reading the generated folder through the game's own decoders.
#include "content_files.h"

#include <cstdio>

#include "content_scene.h"

const std::vector<std::string> MANIFEST_PICTURES = {
    "harita/yol/yol.bmp",     "harita/yol/cim.bmp",     "harita/harita.bmp",
    "harita/yol/logo.bmp",    "gui/dugmeb.bmp",         "gui/dugmec.bmp",
    "gui/mouse.bmp",          "gui/mousem.bmp",         "gui/arka.bmp",
    "araba/taksi/taksi.bmp",  "araba/taksi/taksi1.bmp", "araba/taksi/taksi2.bmp",
    "araba/taksi/taksi3.bmp", "araba/taksi/taksi4.bmp", "araba/taksi/taksi5.bmp",
    "araba/taksi/taksi6.bmp", "araba/taksi/stop.bmp",   "efek/spec.bmp",
    "araba/extra/yon.bmp",    "araba/extra/topla.bmp",  "font.bmp",
};

const std::vector<std::string> MANIFEST_MESHES = {
    "harita/yol/yol.bin",
    "harita/yol/cim.bin",
    "harita/yol/logo.bin",
    "harita/yol/cit.bin",
    "harita/yol/mayin.bin",
    "araba/taksi/taksi_body.bin",
    "araba/taksi/sagteker.bin",
    "araba/taksi/solteker.bin",
    "araba/taksi/parca/yazi.bin",
    "araba/taksi/parca/stopsol.bin",
    "araba/taksi/parca/stopsag.bin",
    "araba/taksi/parca/bstopsol.bin",
    "araba/taksi/parca/bstopsag.bin",
    "araba/taksi/parca/tampon.bin",
    "araba/taksi/parca/cam.bin",
    "araba/taksi/parca/ystopsol.bin",
    "araba/taksi/parca/ystopsag.bin",
    "araba/extra/yon.bin",
    "araba/extra/topla.bin",
    "araba/extra/ibre.bin",
    "araba/extra/iyuv.bin",
};

const std::vector<std::string> OTHER_FILES = {
    "harita/check.p", "ses/czetekno.mp3", "ses/korna.wav", "ses/swish.wav", "ses/boing.wav",
};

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
    return !bytes.empty() && decodeBmp(bytes.data(), bytes.size(), image) == BMP_OK;
}

bool readAssetMesh(const std::string& relative, MeshFile* mesh) {
    return readMeshFile((assetFolder() + "/" + relative).c_str(), mesh) == MESH_READ_OK;
}

std::vector<Triangle> trianglesOf(const MeshFile& mesh) {
    std::vector<Triangle> triangles;
    for (const MeshGroup& group : mesh.groups)
        for (int32_t first = 0; first + 2 < group.vertexCount(); first += 3) {
            Triangle t;
            for (int corner = 0; corner < 3; ++corner)
                for (int axis = 0; axis < 3; ++axis) {
                    t.p[corner][axis] = group.positions[size_t(first + corner) * 3 + axis];
                    t.n[corner][axis] = group.normals[size_t(first + corner) * 3 + axis];
                }
            triangles.push_back(t);
        }
    return triangles;
}
