// The content generator: writes the game's whole doku/ folder, the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

struct Output {
    std::string root;
    std::string monoFont, boldFont;
    int failures = 0;

    std::string path(const std::string& relative) const { return root + "/" + relative; }

    void check(bool ok, const std::string& relative) {
        if (ok) return;
        std::fprintf(stderr, "zarvola_generator: could not write %s\n", path(relative).c_str());
        ++failures;
    }
    void picture(const std::string& relative, const Image& image) {
        check(writeBmp(path(relative), image), relative);
    }
    void picture(const std::string& relative, const std::function<bool(Image*)>& make) {
        Image image(1, 1);
        check(make(&image) && writeBmp(path(relative), image), relative);
    }
    void mesh(const std::string& relative, const MeshFile& mesh) {
        check(writeMeshFile(path(relative).c_str(), mesh), relative);
    }
    void sound(const std::string& relative, const std::vector<float>& samples) {
        check(writeWav(path(relative), samples, EFFECT_SAMPLE_RATE), relative);
    }
};

void writeTown(Output& out) {
    out.picture("harita/yol/yol.bmp", makeRoadImage());
    out.picture("harita/yol/cim.bmp", makeGrassImage());
    out.picture("harita/yol/logo.bmp", [&](Image* image) { return makeLogoImage(out.boldFont, image); });
    out.picture("harita/harita.bmp", [&](Image* image) { return makeDialImage(out.boldFont, image); });
    out.mesh("harita/yol/yol.bin", makeRoadMesh());
    out.mesh("harita/yol/cim.bin", makeGrassMesh());
    out.mesh("harita/yol/logo.bin", makeLogoMesh());
    out.mesh("harita/yol/cit.bin", makeFenceMesh());
    out.mesh("harita/yol/mayin.bin", makeMineMesh());
    out.check(writeCheckpointFile(out.path("harita/check.p")), "harita/check.p");
}

void writeTaxi(Output& out) {
    for (int livery = 0; livery < LIVERY_COUNT; ++livery) {
        std::string name =
            livery == 0 ? "araba/taksi/taksi.bmp" : "araba/taksi/taksi" + std::to_string(livery) + ".bmp";
        out.picture(name, [&](Image* image) { return makeTaxiImage(livery, out.boldFont, image); });
    }
    out.picture("araba/taksi/stop.bmp", makeLampImage());
    out.picture("efek/spec.bmp", makeShineImage());
    out.picture("araba/extra/yon.bmp", makeArrowImage());
    out.picture("araba/extra/topla.bmp", makeMarkerImage());
    out.mesh("araba/taksi/taksi_body.bin", makeBodyMesh());
    out.mesh("araba/taksi/sagteker.bin", makeWheelMesh(true));
    out.mesh("araba/taksi/solteker.bin", makeWheelMesh(false));
    out.mesh("araba/taksi/parca/yazi.bin", makeLetteringMesh());
    out.mesh("araba/taksi/parca/stopsol.bin", makeLampMesh(STOP_LAMP, false));
    out.mesh("araba/taksi/parca/stopsag.bin", makeLampMesh(STOP_LAMP, true));
    out.mesh("araba/taksi/parca/bstopsol.bin", makeLampMesh(BRAKE_LAMP, false));
    out.mesh("araba/taksi/parca/bstopsag.bin", makeLampMesh(BRAKE_LAMP, true));
    out.mesh("araba/taksi/parca/ystopsol.bin", makeLampMesh(HANDBRAKE_LAMP, false));
    out.mesh("araba/taksi/parca/ystopsag.bin", makeLampMesh(HANDBRAKE_LAMP, true));
    out.mesh("araba/taksi/parca/tampon.bin", makeBumperMesh());
    out.mesh("araba/taksi/parca/cam.bin", makeGlassMesh());
    out.mesh("araba/extra/yon.bin", makeArrowMesh());
    out.mesh("araba/extra/topla.bin", makeMarkerMesh());
    out.mesh("araba/extra/ibre.bin", makeNeedleMesh());
    out.mesh("araba/extra/iyuv.bin", makeDialMesh());
}

void writeScreens(Output& out) {
    out.picture("gui/dugmec.bmp", makeButtonImage(false));
    out.picture("gui/dugmeb.bmp", makeButtonImage(true));
    out.picture("gui/mouse.bmp", makePointerImage(false));
    out.picture("gui/mousem.bmp", makePointerImage(true));
    out.picture("gui/arka.bmp", makePanelImage());
    out.picture("font.bmp", [&](Image* image) { return makeFontImage(out.monoFont, image); });
}

void writeSounds(Output& out) {
    out.sound("ses/korna.wav", makeHorn());
    out.sound("ses/swish.wav", makeSwish());
    out.sound("ses/boing.wav", makeBoing());
    out.check(writeMusic(out.path("ses/czetekno.mp3")), "ses/czetekno.mp3");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr,
                     "usage: zarvola_generator <doku folder> [<monospaced font.ttf> <bold font.ttf>]\n");
        return 2;
    }
    // The fonts default to those the build found, so every run of this binary writes the same folder.
    Output out{argv[1], argc == 4 ? argv[2] : ZARVOLA_MONO_FONT, argc == 4 ? argv[3] : ZARVOLA_BOLD_FONT};
    std::error_code error;
    for (const char* folder : {"harita/yol", "gui", "araba/taksi/parca", "araba/extra", "efek", "ses"})
        std::filesystem::create_directories(out.path(folder), error);
    writeTown(out);
    writeTaxi(out);
    writeScreens(out);
    writeSounds(out);
    return out.failures == 0 ? 0 : 1;
}
