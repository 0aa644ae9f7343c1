// The asset slots and loadAssets, which fills them in the manifest's fixed order.
#include "assets/manifest.h"

TextureId assetTextures[PICTURE_COUNT];
Mesh assetMeshes[MESH_COUNT];

TextureId loadPicture(PictureAsset id) {
    const PictureFile& file = PICTURE_FILES[id];
    return file.clamped ? loadClampedTexture(file.path) : loadMipmappedTexture(file.path);
}

// A group's pictures, then its meshes, each in the manifest's order (within the taxi's lights the right
// one of each pair is read first).
void loadAssets() {
    for (LoadGroup group : {LOAD_TOWN, LOAD_TAXI}) {
        for (const PictureFile& file : PICTURE_FILES)
            if (file.group == group) assetTextures[file.id] = loadPicture(file.id);
        for (const MeshAssetFile& file : MESH_FILES)
            if (file.group == group) assetMeshes[file.id].loadFromFile(file.path);
    }
}
