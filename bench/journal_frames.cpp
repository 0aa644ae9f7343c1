// Replays a journal with the GLES 2 back end on the scripted backend and writes the listed journal frames
// as raw RGB files (FOLDER/FRAME.rgb, 1024x768, top row first), for comparing with the browser's
// pictures of the same frames. Run it from a folder that holds the generated doku/.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "platform/script.h"
#include "render/render.h"
#include "shell/game_state.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: journal_frames JOURNAL FOLDER FRAME...\n");
        return 2;
    }
    Journal journal;
    if (!loadJournal(&journal, argv[1])) {
        std::fprintf(stderr, "journal_frames: cannot read the journal %s\n", argv[1]);
        return 2;
    }
    if (!renderUseBackend(RENDER_BACKEND_GLES2)) {
        std::fprintf(stderr, "journal_frames: this build has no gles2 back end\n");
        return 2;
    }
    const std::string folder = argv[2];
    std::set<int> wanted;
    for (int i = 3; i < argc; ++i) wanted.insert(std::atoi(argv[i]));
    int written = 0;
    scriptOnSwap([&](int frame) {
        if (!wanted.count(frame)) return;
        const Picture p = scriptReadPicture();
        std::ofstream out(folder + "/" + std::to_string(frame) + ".rgb", std::ios::binary);
        out.write(reinterpret_cast<const char*>(p.rgb.data()), std::streamsize(p.rgb.size()));
        written += out.good();
    });
    scriptLoad(journal);
    gameMain();
    std::printf("wrote %d of %zu frames\n", written, wanted.size());
    return written == int(wanted.size()) ? 0 : 1;
}
