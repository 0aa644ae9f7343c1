// The asset manifest: every picture, mesh and data file the game reads from doku/, by name. The game
// loads from it, the asset generator writes every file of it and the content tests read them all.
#pragma once

#include <cstdint>

// The folder every asset path starts with, from the game's working folder.
constexpr const char* ASSET_FOLDER = "doku/";
constexpr int32_t ASSET_FOLDER_LENGTH = 5;

// When start-up reads a file: loadAssets reads the town's and screens' pictures, then their meshes, then
// the taxi's pictures, then its meshes and the speedometer's; the font's picture comes with the font, after
// its glyphs are built.
enum LoadGroup : uint8_t {
    LOAD_TOWN,
    LOAD_TAXI,
    LOAD_WITH_FONT,
};

enum PictureAsset : int32_t {
    PICTURE_ROAD,
    PICTURE_GRASS,
    PICTURE_DIAL,  // the speedometer's dial, drawn from the town's map texture slot
    PICTURE_LOGO,
    PICTURE_BUTTON_HOT,
    PICTURE_BUTTON,
    PICTURE_CURSOR,
    PICTURE_CURSOR_MASK,
    PICTURE_PANEL,
    PICTURE_TAXI,  // the player's paint; the six opponents' follow it
    PICTURE_TAXI_1,
    PICTURE_TAXI_2,
    PICTURE_TAXI_3,
    PICTURE_TAXI_4,
    PICTURE_TAXI_5,
    PICTURE_TAXI_6,
    PICTURE_LIGHTS,
    PICTURE_SHINE,
    PICTURE_ARROW,
    PICTURE_MARKER,
    PICTURE_FONT,
    PICTURE_COUNT,
};

struct PictureFile {
    PictureAsset id;
    const char* path;
    bool clamped;  // edges clamped and no mipmaps: the pointer and the panel, drawn pixel for pixel
    LoadGroup group;
};

// One row per picture, in PictureAsset order, which is the order the game loads them in within a group.
constexpr PictureFile PICTURE_FILES[PICTURE_COUNT] = {
    {PICTURE_ROAD, "doku/harita/yol/yol.bmp", false, LOAD_TOWN},
    {PICTURE_GRASS, "doku/harita/yol/cim.bmp", false, LOAD_TOWN},
    {PICTURE_DIAL, "doku/harita/harita.bmp", false, LOAD_TOWN},
    {PICTURE_LOGO, "doku/harita/yol/logo.bmp", false, LOAD_TOWN},
    {PICTURE_BUTTON_HOT, "doku/gui/dugmeb.bmp", false, LOAD_TOWN},
    {PICTURE_BUTTON, "doku/gui/dugmec.bmp", false, LOAD_TOWN},
    {PICTURE_CURSOR, "doku/gui/mouse.bmp", true, LOAD_TOWN},
    {PICTURE_CURSOR_MASK, "doku/gui/mousem.bmp", true, LOAD_TOWN},
    {PICTURE_PANEL, "doku/gui/arka.bmp", true, LOAD_TOWN},
    {PICTURE_TAXI, "doku/araba/taksi/taksi.bmp", false, LOAD_TAXI},
    {PICTURE_TAXI_1, "doku/araba/taksi/taksi1.bmp", false, LOAD_TAXI},
    {PICTURE_TAXI_2, "doku/araba/taksi/taksi2.bmp", false, LOAD_TAXI},
    {PICTURE_TAXI_3, "doku/araba/taksi/taksi3.bmp", false, LOAD_TAXI},
    {PICTURE_TAXI_4, "doku/araba/taksi/taksi4.bmp", false, LOAD_TAXI},
    {PICTURE_TAXI_5, "doku/araba/taksi/taksi5.bmp", false, LOAD_TAXI},
    {PICTURE_TAXI_6, "doku/araba/taksi/taksi6.bmp", false, LOAD_TAXI},
    {PICTURE_LIGHTS, "doku/araba/taksi/stop.bmp", false, LOAD_TAXI},
    {PICTURE_SHINE, "doku/efek/spec.bmp", false, LOAD_TAXI},
    {PICTURE_ARROW, "doku/araba/extra/yon.bmp", false, LOAD_TAXI},
    {PICTURE_MARKER, "doku/araba/extra/topla.bmp", false, LOAD_TAXI},
    {PICTURE_FONT, "doku/font.bmp", false, LOAD_WITH_FONT},
};

enum MeshAsset : int32_t {
    MESH_ROAD,
    MESH_GRASS,
    MESH_LOGO,
    MESH_FENCE,
    MESH_MINE,
    MESH_TAXI_BODY,
    MESH_RIGHT_WHEEL,
    MESH_LEFT_WHEEL,
    MESH_LETTERING,
    MESH_RIGHT_STOP_LIGHT,
    MESH_LEFT_STOP_LIGHT,
    MESH_RIGHT_BRAKE_LIGHT,
    MESH_LEFT_BRAKE_LIGHT,
    MESH_BUMPER,
    MESH_GLASS,
    MESH_RIGHT_HANDBRAKE_LIGHT,
    MESH_LEFT_HANDBRAKE_LIGHT,
    MESH_ARROW,
    MESH_MARKER,
    MESH_NEEDLE,
    MESH_DIAL,
    MESH_COUNT,
};

struct MeshAssetFile {
    MeshAsset id;
    const char* path;
    LoadGroup group;
};

// One row per mesh, in MeshAsset order, which is the order the game loads them in within a group.
constexpr MeshAssetFile MESH_FILES[MESH_COUNT] = {
    {MESH_ROAD, "doku/harita/yol/yol.bin", LOAD_TOWN},
    {MESH_GRASS, "doku/harita/yol/cim.bin", LOAD_TOWN},
    {MESH_LOGO, "doku/harita/yol/logo.bin", LOAD_TOWN},
    {MESH_FENCE, "doku/harita/yol/cit.bin", LOAD_TOWN},
    {MESH_MINE, "doku/harita/yol/mayin.bin", LOAD_TOWN},
    {MESH_TAXI_BODY, "doku/araba/taksi/taksi_body.bin", LOAD_TAXI},
    {MESH_RIGHT_WHEEL, "doku/araba/taksi/sagteker.bin", LOAD_TAXI},
    {MESH_LEFT_WHEEL, "doku/araba/taksi/solteker.bin", LOAD_TAXI},
    {MESH_LETTERING, "doku/araba/taksi/parca/yazi.bin", LOAD_TAXI},
    {MESH_RIGHT_STOP_LIGHT, "doku/araba/taksi/parca/stopsag.bin", LOAD_TAXI},
    {MESH_LEFT_STOP_LIGHT, "doku/araba/taksi/parca/stopsol.bin", LOAD_TAXI},
    {MESH_RIGHT_BRAKE_LIGHT, "doku/araba/taksi/parca/bstopsag.bin", LOAD_TAXI},
    {MESH_LEFT_BRAKE_LIGHT, "doku/araba/taksi/parca/bstopsol.bin", LOAD_TAXI},
    {MESH_BUMPER, "doku/araba/taksi/parca/tampon.bin", LOAD_TAXI},
    {MESH_GLASS, "doku/araba/taksi/parca/cam.bin", LOAD_TAXI},
    {MESH_RIGHT_HANDBRAKE_LIGHT, "doku/araba/taksi/parca/ystopsag.bin", LOAD_TAXI},
    {MESH_LEFT_HANDBRAKE_LIGHT, "doku/araba/taksi/parca/ystopsol.bin", LOAD_TAXI},
    {MESH_ARROW, "doku/araba/extra/yon.bin", LOAD_TAXI},
    {MESH_MARKER, "doku/araba/extra/topla.bin", LOAD_TAXI},
    {MESH_NEEDLE, "doku/araba/extra/ibre.bin", LOAD_TAXI},
    {MESH_DIAL, "doku/araba/extra/iyuv.bin", LOAD_TAXI},
};

// The checkpoint places, read by the race at start-up.
constexpr const char* CHECKPOINT_PATH = "doku/harita/check.p";

constexpr bool assetTablesInOrder() {
    for (int32_t i = 0; i < PICTURE_COUNT; ++i)
        if (PICTURE_FILES[i].id != i) return false;
    for (int32_t i = 0; i < MESH_COUNT; ++i)
        if (MESH_FILES[i].id != i) return false;
    return true;
}
static_assert(assetTablesInOrder(), "each manifest row must stand at its own index");

// A manifest path below the asset folder, as the generator writes it ("doku/font.bmp" is "font.bmp").
constexpr const char* underAssetFolder(const char* path) {
    return path + ASSET_FOLDER_LENGTH;
}
