// The content generator: writes the game's whole doku/ folder, the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "assets/asset_files.h"
#include "audio/sound_table.h"
#include "checkpoints.h"
#include "font_image.h"
#include "guide_meshes.h"
#include "screen_textures.h"
#include "shine_textures.h"
#include "sound_effects.h"
#include "speedometer.h"
#include "taxi_meshes.h"
#include "taxi_textures.h"
#include "techno_loop.h"
#include "town_meshes.h"
#include "town_textures.h"
#include "wav_file.h"

namespace {

// Every file is named by its manifest or sound-table path ("doku/..."), written under the output folder.
struct Output {
    // The output folder given on the command line.
    std::string root;
    std::string monoFont, boldFont;
    // Every failed write and every file no step wrote adds one; main exits with 1 when this is
    // non-zero.
    int failures = 0;
    std::set<std::string> written;  // manifest paths

    std::string path(const char* gamePath) const { return root + "/" + underAssetFolder(gamePath); }

    void check(bool ok, const char* gamePath) {
        // The path is recorded even when writing failed, so expect() does not report the same file
        // a second time.
        written.insert(gamePath);
        if (ok) return;
        std::fprintf(stderr, "zarvola_generator: could not write %s\n", path(gamePath).c_str());
        ++failures;
    }
    void picture(PictureAsset id, const Image& image) {
        const char* file = PICTURE_FILES[id].path;
        check(writeBmp(path(file), image), file);
    }
    void picture(PictureAsset id, const std::function<bool(Image*)>& make) {
        const char* file = PICTURE_FILES[id].path;
        // `make` fills the image through the pointer; when it returns false, for example for an
        // unreadable font, writeBmp is skipped and the file counts as a failure.
        Image image(1, 1);
        check(make(&image) && writeBmp(path(file), image), file);
    }
    void mesh(MeshAsset id, const MeshFile& mesh) {
        const char* file = MESH_FILES[id].path;
        check(writeMeshFile(path(file).c_str(), mesh), file);
    }
    // A file of the manifest or the sound table that no step wrote is a failure too.
    void expect(const char* gamePath) {
        // Only paths passed to check() by an earlier step count as written.
        if (written.count(gamePath)) return;
        std::fprintf(stderr, "zarvola_generator: nothing writes %s\n", gamePath);
        ++failures;
    }
};

void writeTown(Output& out) {
    out.picture(PICTURE_ROAD, makeRoadImage());
    out.picture(PICTURE_GRASS, makeGrassImage());
    // The lambdas capture `out` to reach the bold font path and run at once inside picture().
    out.picture(PICTURE_LOGO, [&](Image* image) { return makeLogoImage(out.boldFont, image); });
    out.picture(PICTURE_DIAL, [&](Image* image) { return makeDialImage(out.boldFont, image); });
    out.mesh(MESH_ROAD, makeRoadMesh());
    out.mesh(MESH_GRASS, makeGrassMesh());
    out.mesh(MESH_LOGO, makeLogoMesh());
    out.mesh(MESH_FENCE, makeFenceMesh());
    out.mesh(MESH_MINE, makeMineMesh());
    out.check(writeCheckpointFile(out.path(CHECKPOINT_PATH)), CHECKPOINT_PATH);
}

void writeTaxi(Output& out) {
    for (int livery = 0; livery < LIVERY_COUNT; ++livery) {
        // Taxi picture ids run consecutively from PICTURE_TAXI, one per livery; capturing the loop
        // variable by reference holds because picture() calls the lambda before the loop moves on.
        out.picture(PictureAsset(PICTURE_TAXI + livery),
                    [&](Image* image) { return makeTaxiImage(livery, out.boldFont, image); });
    }
    out.picture(PICTURE_LIGHTS, makeLampImage());
    out.picture(PICTURE_SHINE, makeShineImage());
    out.picture(PICTURE_ARROW, makeArrowImage());
    out.picture(PICTURE_MARKER, makeMarkerImage());
    out.mesh(MESH_TAXI_BODY, makeBodyMesh());
    out.mesh(MESH_RIGHT_WHEEL, makeWheelMesh(true));
    out.mesh(MESH_LEFT_WHEEL, makeWheelMesh(false));
    out.mesh(MESH_LETTERING, makeLetteringMesh());
    out.mesh(MESH_LEFT_STOP_LIGHT, makeLampMesh(STOP_LAMP, false));
    out.mesh(MESH_RIGHT_STOP_LIGHT, makeLampMesh(STOP_LAMP, true));
    out.mesh(MESH_LEFT_BRAKE_LIGHT, makeLampMesh(BRAKE_LAMP, false));
    out.mesh(MESH_RIGHT_BRAKE_LIGHT, makeLampMesh(BRAKE_LAMP, true));
    out.mesh(MESH_LEFT_HANDBRAKE_LIGHT, makeLampMesh(HANDBRAKE_LAMP, false));
    out.mesh(MESH_RIGHT_HANDBRAKE_LIGHT, makeLampMesh(HANDBRAKE_LAMP, true));
    out.mesh(MESH_BUMPER, makeBumperMesh());
    out.mesh(MESH_GLASS, makeGlassMesh());
    out.mesh(MESH_ARROW, makeArrowMesh());
    out.mesh(MESH_MARKER, makeMarkerMesh());
    out.mesh(MESH_NEEDLE, makeNeedleMesh());
    out.mesh(MESH_DIAL, makeDialMesh());
}

void writeScreens(Output& out) {
    out.picture(PICTURE_BUTTON, makeButtonImage(false));
    out.picture(PICTURE_BUTTON_HOT, makeButtonImage(true));
    out.picture(PICTURE_CURSOR, makePointerImage(false));
    out.picture(PICTURE_CURSOR_MASK, makePointerImage(true));
    out.picture(PICTURE_PANEL, makePanelImage());
    out.picture(PICTURE_FONT, [&](Image* image) { return makeFontImage(out.monoFont, image); });
}

void writeSounds(Output& out) {
    // Each cue in the sound table is synthesised and written at the effect sample rate, and its
    // path recorded.
    for (const SoundFile& file : SOUND_TABLE)
        out.check(writeWav(out.path(file.path), makeEffect(file.cue), EFFECT_SAMPLE_RATE), file.path);
    // Last: the build takes the music for the whole folder.
    out.check(writeMusic(out.path(MUSIC_PATH)), MUSIC_PATH);
}

}  // namespace

int main(int argc, char** argv) {
    // The font paths come as a pair, so three arguments are refused as well; a usage error exits
    // with 2.
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr,
                     "usage: zarvola_generator <doku folder> [<monospaced font.ttf> <bold font.ttf>]\n");
        return 2;
    }
    // The fonts default to those the build found, so every run of this binary writes the same folder.
    Output out{
        argv[1], argc == 4 ? argv[2] : ZARVOLA_MONO_FONT, argc == 4 ? argv[3] : ZARVOLA_BOLD_FONT, 0, {}};
    // Passing an error code keeps create_directories from throwing; a folder that cannot be made
    // shows up later as a failed write.
    std::error_code error;
    // The folders the manifest and the sound table name.
    auto makeFolderOf = [&](const char* gamePath) {
        // Only the parent folder of each file is created.
        std::filesystem::create_directories(std::filesystem::path(out.path(gamePath)).parent_path(), error);
    };
    // Every folder is made before any step writes, since the writers do not create folders
    // themselves.
    for (const PictureFile& file : PICTURE_FILES) makeFolderOf(file.path);
    for (const MeshAssetFile& file : MESH_FILES) makeFolderOf(file.path);
    for (const SoundFile& file : SOUND_TABLE) makeFolderOf(file.path);
    makeFolderOf(MUSIC_PATH);
    makeFolderOf(CHECKPOINT_PATH);
    writeTown(out);
    writeTaxi(out);
    writeScreens(out);
    writeSounds(out);
    // Run after all steps, so a manifest picture or mesh, or the checkpoint file, that no step
    // wrote is counted; sound files are recorded by check() in writeSounds but never passed to
    // expect().
    for (const PictureFile& file : PICTURE_FILES) out.expect(file.path);
    for (const MeshAssetFile& file : MESH_FILES) out.expect(file.path);
    out.expect(CHECKPOINT_PATH);
    // Zero only when every write succeeded and nothing expected was left unwritten.
    return out.failures == 0 ? 0 : 1;
}
