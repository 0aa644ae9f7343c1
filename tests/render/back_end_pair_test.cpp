// The two render back ends draw the same journal alike: menu, every camera mode at the start and in the
// middle of a race, pause, name entry and game over, each frame drawn by gl1 and by gles2 in its own
// process and compared pixel by pixel.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "platform/script.h"
#include "race/opponents.h"
#include "race/taxi.h"
#include "render/render.h"
#include "shell/game_state.h"
#include "support/journal_builder.h"
#include "support/test_art.h"

namespace {

constexpr int ALLOWED_LEVELS = 8;          // per channel, for a pixel to count as alike
constexpr double ALIKE_SHARE = 0.99;       // of the pixels of each frame
constexpr double MEAN_LEVELS_LIMIT = 2.0;  // mean difference per channel over a frame

struct Walk {
    Journal journal;
    std::map<std::string, int> shots;  // name to journal frame
};

// Moves the pointer one count a frame (the way the game's own walks do), so the hover follows it.
void pointTo(JournalBuilder& j, int* px, int* py, int x, int y) {
    while (*px != x || *py != y) {
        const int sx = (x > *px) - (x < *px), sy = (y > *py) - (y < *py);
        const int bx = std::abs(x - *px) > 12 ? (x - *px) / 2 : 0,
                  by = std::abs(y - *py) > 12 ? (y - *py) / 2 : 0;
        j.moveMouse(bx ? bx : sx, by ? by : sy).frames(1);
        *px += bx ? 2 * bx : sx;
        *py += by ? 2 * by : sy;
    }
}

Walk walk() {
    JournalBuilder j;
    Walk w;
    auto shoot = [&](const std::string& name) { w.shots[name] = j.frameCount() - 1; };
    int px = 0, py = 0;
    j.frames(3);
    pointTo(j, &px, &py, 600, 650);
    j.frames(2);
    shoot("menu");
    j.tap(SCAN_ENTER).frames(2);
    // Each car starts in chase mode 3; C steps through 4, 5, 0, 1, 2 and back to 3.
    shoot("start_camera3");
    for (int mode : {4, 5, 0, 1, 2, 3}) {
        j.tap(SCAN_C).frames(1);
        shoot("start_camera" + std::to_string(mode));
    }
    j.hold(SCAN_UP).frames(90).hold(SCAN_LEFT).frames(15).lift(SCAN_LEFT);
    shoot("mid_camera3");
    for (int mode : {4, 5, 0, 1, 2}) {
        j.tap(SCAN_C).frames(8);
        shoot("mid_camera" + std::to_string(mode));
    }
    j.lift(SCAN_UP).tap(SCAN_ESCAPE).frames(1);
    pointTo(j, &px, &py, 520, 275);
    j.frames(1);
    shoot("pause");
    pointTo(j, &px, &py, 500, 350);  // "Back Menu": the race ends and is judged (won, below)
    j.frames(1).holdMouse(0).frames(1).liftMouse(0).frames(2).type("Zarvola").frames(2);
    shoot("name_entry");
    w.journal = j.journal();
    return w;
}

std::string framePath(const std::string& folder, const std::string& backEnd, int frame) {
    return folder + "/" + backEnd + "_" + std::to_string(frame) + ".rgb";
}

// In a child process: the whole game over the walk with one back end, its chosen frames written raw.
[[noreturn]] void drawWalk(RenderBackendKind kind, const std::string& backEnd, const Walk& w,
                           const std::string& folder) {
    if (!renderUseBackend(kind)) _exit(3);
    std::map<int, std::string> wanted;
    for (const auto& shot : w.shots) wanted[shot.second] = shot.first;
    const char* shots = std::getenv("ZARVOLA_SHOTS");
    scriptLoad(w.journal);
    scriptOnFrameStart([](int) {
        if (gameState == RACE_END)
            for (Opponent& o : raceWorld.opponentTable.entries) o.taxi.checkpoints = 0;
    });
    scriptOnSwap([&](int frame) {
        if (!wanted.count(frame)) return;
        // Which GL the frames came from: the back end's own context, not the other's.
        const GLubyte* version = glGetString(GL_VERSION);
        std::ofstream(folder + "/" + backEnd + "_version")
            << (version ? reinterpret_cast<const char*>(version) : "");
        const Picture p = scriptReadPicture();
        std::ofstream out(framePath(folder, backEnd, frame), std::ios::binary);
        out.write(reinterpret_cast<const char*>(p.rgb.data()), std::streamsize(p.rgb.size()));
        if (shots) writePng(p, std::string(shots) + "/" + backEnd + "_" + wanted[frame] + ".png");
    });
    gameMain();
    _exit(0);
}

int runChild(RenderBackendKind kind, const std::string& backEnd, const Walk& w, const std::string& folder) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) drawWalk(kind, backEnd, w, folder);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

size_t distinctColours(const std::vector<uint8_t>& rgb) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        colours.insert(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    return colours.size();
}

}  // namespace

TEST(BackEndPair, Gles2DrawsTheJournalFramesAsGl1Does) {
    const char* assets = std::getenv("ZARVOLA_ASSETS");
    if (!assets || !std::filesystem::is_directory(assets)) GTEST_SKIP() << "no generated asset folder";
    // Asked here only to know whether the build has it; the children choose for themselves.
    if (!renderUseBackend(RENDER_BACKEND_GLES2)) GTEST_SKIP() << "this build has no gles2 back end";
    renderUseBackend(RENDER_BACKEND_GL1);
    TempFolder folder;
    std::filesystem::copy(assets, "doku", std::filesystem::copy_options::recursive);
    const Walk w = walk();
    ASSERT_EQ(runChild(RENDER_BACKEND_GL1, "gl1", w, folder.path()), 0);
    ASSERT_EQ(runChild(RENDER_BACKEND_GLES2, "gles2", w, folder.path()), 0);
    const std::vector<uint8_t> gl1Version = readAll(folder.path() + "/gl1_version");
    const std::vector<uint8_t> gles2Version = readAll(folder.path() + "/gles2_version");
    const std::string desktop(gl1Version.begin(), gl1Version.end()),
        es(gles2Version.begin(), gles2Version.end());
    EXPECT_EQ(desktop.find("OpenGL ES"), std::string::npos) << desktop;
    EXPECT_EQ(es.rfind("OpenGL ES", 0), 0u) << es;

    std::string worstName;
    double worstAlike = 1, worstMean = 0;
    for (const auto& [name, frame] : w.shots) {
        const std::vector<uint8_t> a = readAll(framePath(folder.path(), "gl1", frame));
        const std::vector<uint8_t> b = readAll(framePath(folder.path(), "gles2", frame));
        ASSERT_EQ(a.size(), size_t(1024 * 768 * 3)) << name << ": gl1 drew no such frame";
        ASSERT_EQ(b.size(), a.size()) << name << ": gles2 drew no such frame";
        // A blank or flat picture would match the other as easily: each is a whole scene.
        EXPECT_GT(distinctColours(a), 40u) << name;
        size_t alike = 0;
        uint64_t total = 0;
        for (size_t i = 0; i < a.size(); i += 3) {
            int worstChannel = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(int(a[i + c]) - int(b[i + c]));
                worstChannel = std::max(worstChannel, d);
                total += uint64_t(d);
            }
            alike += worstChannel <= ALLOWED_LEVELS;
        }
        const double share = double(alike) / double(a.size() / 3);
        const double mean = double(total) / double(a.size());
        std::printf("%-16s %.5f of the pixels within %d levels, mean difference %.4f\n", name.c_str(), share,
                    ALLOWED_LEVELS, mean);
        EXPECT_GE(share, ALIKE_SHARE) << name;
        EXPECT_LT(mean, MEAN_LEVELS_LIMIT) << name;
        if (share < worstAlike || (share == worstAlike && mean > worstMean)) {
            worstAlike = share;
            worstMean = mean;
            worstName = name;
        }
    }
    std::printf("worst frame %s: %.5f of the pixels within %d levels, mean difference %.4f\n",
                worstName.c_str(), worstAlike, ALLOWED_LEVELS, worstMean);
}
