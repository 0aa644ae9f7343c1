// Every texture and mesh slot of the game, one per row of the manifest (assets/asset_files.h), and the
// loader that fills them.
#pragma once

#include "assets/asset_files.h"
#include "assets/mesh.h"
#include "assets/texture_loader.h"

// The pictures' textures, by PictureAsset: 0 until loadAssets, NO_TEXTURE for an image that could not be
// read. Filled once by startUp, never reset. The font's slot stays empty: its texture is the font's own.
extern TextureId assetTextures[PICTURE_COUNT];
// The meshes, by MeshAsset: empty until loadAssets fills them, never reset.
extern Mesh assetMeshes[MESH_COUNT];

// The taxi's seven paints follow one another: 0 is the player's, 1 to 6 the opponents'.
constexpr int32_t TAXI_BODY_TEXTURE_COUNT = 7;
static_assert(PICTURE_TAXI_6 == PICTURE_TAXI + TAXI_BODY_TEXTURE_COUNT - 1, "the paints must be one run");
inline TextureId taxiPaint(int32_t index) {
    return assetTextures[PICTURE_TAXI + index];
}

// One picture of the manifest, mipmapped or clamped as its row says; needs the current GL context.
TextureId loadPicture(PictureAsset id);
// Loads every slot of the town's and the taxi's groups from doku/, in the manifest's order; needs the
// current GL context. Once, by startUp.
void loadAssets();
