// The frame benchmark: replays fixed journals through the game's own frame on the scripted backend and
// prints the time of a bare frame, menu and race frames in all six camera modes (with the CPU time of
// the game's thread and of the whole process in them), one textured pass over the screen for
// reference, and start-up, with their targets. --renderer=gles2 runs it
// on the GLES 2 back end. Built for a page (bench_frames_web), it draws with WebGL and takes the start-ups
// the page measured, since a page cannot start itself again.
#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#else
#include <GL/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "platform/gl_window.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "race/taxi.h"
#include "render/render.h"
#include "shell/game_state.h"
#include "shell/startup.h"
#include "support/journal_builder.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace {
using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int WARM_FRAMES = 10;
constexpr int DEFAULT_SAMPLES = 100;  // timed frames per kind (each paired with a timed bare frame)
constexpr int DEFAULT_STARTUPS = 9;
// Targets, each but start-up a ratio of two figures measured in the same run.
constexpr double RACE_OVER_ONE_PASS = 1.3;  // a race frame against one textured screen pass
constexpr double MENU_OVER_ONE_PASS = 1.5;  // a menu frame against one textured screen pass
constexpr double GAME_THREAD_SHARE = 0.1;   // the game thread's CPU time within a race frame
constexpr double P90_OVER_MEDIAN = 1.2;     // the steadiness of every kind of frame
constexpr double STARTUP_SECONDS = 0.25;    // median

double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// CPU time of the calling thread: the game's own work and the driver's on the game's thread, without
// the rasterizer threads and without time the machine gave to others.
// A page has no such clock: there it reads -1, and the rows built from it stay empty.
double cpuSeconds(clockid_t clock) {
#ifdef __EMSCRIPTEN__
    (void)clock;
    return -1.0;
#else
    timespec t{};
    if (clock_gettime(clock, &t) != 0) return -1.0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
#endif
}

double threadSeconds() {
    return cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// CPU time of every thread of the process (the rasterizer threads too): the work a frame costs the
// machine, which a loaded machine stretches less than the wall clock.
double processSeconds() {
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

// The GL 1 frames below draw with the desktop's GL directly; any other back end draws them through the
// game's drawing layer, which holds that back end's own GL entry points.
bool gl1Frames = true;

void finishDrawing() {
#ifdef __EMSCRIPTEN__
    // WebGL's finish returns at once; reading a pixel back waits until the drawing is done.
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
#else
    if (gl1Frames)
        glFinish();
    else
        renderFinish();
#endif
}

const char* glText(GLenum name) {
    using GetString = const GLubyte* (*)(GLenum);
    GetString get = gl1Frames ? nullptr : reinterpret_cast<GetString>(platformGlProcAddress("glGetString"));
    const GLubyte* text = get ? get(name) : glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "?";
}

struct Figures {
    std::vector<double> seconds;

    double at(double q) const {
        std::vector<double> s = seconds;
        std::sort(s.begin(), s.end());
        if (s.empty()) return 0.0;
        size_t i = size_t(q * double(s.size() - 1) + 0.5);
        return s[std::min(i, s.size() - 1)];
    }
    double median() const { return at(0.5); }
};

// The timed kinds of frame. Each is paired with the bare frames run between its own frames, so load
// drift hits both. The race frames come in the order C cycles the camera modes from the start mode (3).
// The last kind is no game frame: it shows what one textured pass over the screen costs on this GL.
enum Kind {
    KIND_MENU,
    KIND_RACE_FIRST,
    KIND_RACE_LAST = KIND_RACE_FIRST + 5,
    KIND_ONE_PASS,
    KIND_COUNT,
};
const int32_t CAMERA_MODES[6] = {3, 4, 5, 0, 1, 2};
const char* const KIND_NAMES[KIND_COUNT] = {
    "menu frame",
    "race frame, camera mode 3",
    "race frame, camera mode 4",
    "race frame, camera mode 5",
    "race frame, camera mode 0",
    "race frame, camera mode 1",
    "race frame, camera mode 2",
    "one textured screen pass",
};

bool isRace(int kind) {
    return kind >= KIND_RACE_FIRST && kind <= KIND_RACE_LAST;
}

// What the driver does with one journal frame: a timed frame of a kind, a timed bare frame, or an
// untimed frame.
constexpr int ROLE_PLAIN = -1;
constexpr int ROLE_FLOOR = -2;

struct Script {
    JournalBuilder journal{1000, 20};
    std::vector<int> roles;

    void add(int role, int n = 1) {
        journal.frames(n);
        roles.insert(roles.end(), size_t(n), role);
    }
    void tap(int scan) {
        journal.tap(scan);
        roles.insert(roles.end(), 2, ROLE_PLAIN);
    }
    // Timed frames of one kind, each followed by a timed bare frame.
    void timed(int kind, int samples) {
        add(ROLE_PLAIN, WARM_FRAMES);
        for (int i = 0; i < samples; ++i) {
            add(kind);
            add(ROLE_FLOOR);
        }
    }
};

// Menu, then a race from the start grid in each camera mode, C pressed between them. The race frames
// have a still clock, so every one shows the start grid: all seven taxis and the mines.
Script benchScript(int samples) {
    Script s;
    s.timed(KIND_ONE_PASS, samples);
    s.timed(KIND_MENU, samples);
    s.tap(SCAN_ENTER);
    s.journal.step(0);
    s.add(ROLE_PLAIN);  // NEW_RACE
    for (int kind = KIND_RACE_FIRST; kind <= KIND_RACE_LAST; ++kind) {
        if (kind != KIND_RACE_FIRST) s.tap(SCAN_C);
        s.timed(kind, samples);
    }
    return s;
}

// A frame that only clears and swaps, as every game frame does around its own drawing.
void floorFrame() {
    finishDrawing();
    renderClearColour(0.5f, 0.6f, 0.8f, 1.0f);
    renderClear(false, true);
    glWindow.swap();
}

// The floor plus one lit, mipmapped, depth-tested quad over the whole screen, textured as the road is:
// what one layer of the town over the whole picture costs this GL to fill.
void onePassFrame() {
#ifndef __EMSCRIPTEN__
    glFinish();
    glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
    renderClear(false, true);
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, assetTextures[PICTURE_ROAD]);
    // Sixteen repeats across, so the texture is minified and its mipmaps are read, as far road is.
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    for (const auto& c : corners) {
        glTexCoord2f(8 * (c[0] + 1), 8 * (c[1] + 1));
        glVertex3f(c[0], c[1], 0.5f);
    }
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glWindow.swap();
#endif
}

// The same pass through the drawing layer: the overlay's window-pixel projection with depth testing,
// lighting and the road's mipmaps switched back on.
void onePassFrameLayered() {
    renderFinish();
    renderClearColour(0.5f, 0.6f, 0.8f, 1.0f);
    renderClear(false, true);
    renderSaveState();
    renderOverlay(true);
    renderDepthTest(true);
    renderLighting(true);
    renderTexturing(true);
    renderBindTexture(assetTextures[PICTURE_ROAD]);
    const float w = float(WIDTH), h = float(HEIGHT);
    const float positions[] = {0, 0, 0.5f, w, 0, 0.5f, w, h, 0.5f, 0, h, 0.5f};
    const float texCoords[] = {0, 0, 16, 0, 16, 16, 0, 16};
    renderDrawQuads(positions, texCoords, 4);
    renderOverlay(false);
    renderRestoreState();
    glWindow.swap();
}

// Hands the next journal frame's events to the game; false when the journal is used up.
bool enterNextFrame() {
    WindowEvent event;
    while (platformPollEvent(&event)) {
        if (event.type == WINDOW_EVENT_QUIT) return false;
        windowProc(event);
    }
    return true;
}

#ifndef __EMSCRIPTEN__
// The child side of a start-up run: the whole game up to its first finished frame, whose end it
// reports on `fd` as steady-clock nanoseconds.
int startupChild(int fd) {
    JournalBuilder journal;
    journal.frames(2);
    scriptLoad(journal.journal());
    scriptOnFrameStart([fd](int frame) {
        if (frame != 1) return;
        glFinish();
        long long ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
        ssize_t written = write(fd, &ns, sizeof ns);
        _exit(written == sizeof ns ? 0 : 1);
    });
    gameMain();
    return 1;  // never reached the second frame
}

// Times a fresh process of this program from its spawn to the end of its first swapped frame.
bool measureStartup(const char* self, double* seconds) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::string fdText = std::to_string(fds[1]);
    char renderer[] = "--renderer=gles2";
    char* argv[] = {const_cast<char*>(self), const_cast<char*>("--startup-child"), fdText.data(), nullptr,
                    nullptr};
    if (!gl1Frames) {  // the child draws with the same back end
        for (int i = 3; i > 0; --i) argv[i] = argv[i - 1];
        argv[1] = renderer;
    }
    Clock::time_point t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    close(fds[1]);
    long long ns = 0;
    ssize_t got = read(fds[0], &ns, sizeof ns);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != sizeof ns) return false;
    Clock::time_point end{std::chrono::nanoseconds(ns)};
    *seconds = std::chrono::duration<double>(end - t0).count();
    return true;
}
#else
// A page's start-up run: the whole game up to its first finished frame, whose end it prints as
// milliseconds since the page began to load.
int startupChild() {
    JournalBuilder journal;
    journal.frames(2);
    scriptLoad(journal.journal());
    bool told = false;
    scriptOnFrameStart([&told](int frame) {
        if (frame != 1 || told) return;
        finishDrawing();
        std::printf("first frame at %.3f ms\n", emscripten_get_now());
        std::fflush(stdout);
        told = true;
    });
    gameMain();
    return told ? 0 : 1;
}
#endif

// One row of milliseconds; the ratios of its median to the floor's and to the one pass's, where given.
void printRow(const char* name, const Figures& f, double floorMedian, double passMedian) {
    if (f.seconds.empty()) {
        std::printf("%-30s %9s\n", name, "n/a");
        return;
    }
    std::printf("%-30s %9.3f %9.3f %9.3f %9.3f %9.3f", name, f.at(0.0) * 1e3, f.at(0.1) * 1e3,
                f.median() * 1e3, f.at(0.9) * 1e3, f.at(1.0) * 1e3);
    if (floorMedian > 0.0) std::printf("  %8.2fx", f.median() / floorMedian);
    if (passMedian > 0.0) std::printf("  %8.2fx", f.median() / passMedian);
    std::printf("\n");
}

void printTarget(const char* what, bool met, double value, const char* limit) {
    std::printf("  %-4s %-48s %-14.4g (target %s)\n", met ? "PASS" : "MISS", what, value, limit);
}

// A target that the figures of this run cannot give: no thread clock, or no frame of the kind.
void printNoTarget(const char* what, const char* why) {
    std::printf("  %-4s %-48s (%s)\n", "n/a", what, why);
}
}  // namespace

int main(int argc, char** argv) {
    // Off screen and silent unless the caller chose otherwise; start-up children inherit this.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Where the renderer is chosen, it comes first, so that start-up children inherit it.
    int first = 1;
    bool gles2 = false;
#ifdef __EMSCRIPTEN__
    gles2 = true;  // WebGL has no other
#endif
    if (argc > 1 && std::strcmp(argv[1], "--renderer=gles2") == 0) {
        gles2 = true;
        first = 2;
    } else if (argc > 1 && std::strcmp(argv[1], "--renderer=gl1") == 0) {
        first = 2;
    }
    if (gles2 && !renderUseBackend(RENDER_BACKEND_GLES2)) {
        std::fprintf(stderr, "bench_frames: this build has no gles2 back end\n");
        return 1;
    }
    gl1Frames = !gles2;
#ifdef __EMSCRIPTEN__
    if (argc == first + 1 && std::strcmp(argv[first], "--startup-child") == 0) return startupChild();
#else
    if (argc == first + 2 && std::strcmp(argv[first], "--startup-child") == 0)
        return startupChild(std::atoi(argv[first + 1]));
#endif

    int samples = DEFAULT_SAMPLES;
    int startups = DEFAULT_STARTUPS;
    // A page's start-ups in milliseconds, measured by the page around runs of --startup-child.
    Figures pageStartups;
    for (int i = first; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) samples = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--startups") == 0) startups = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--startup-ms") == 0)
            for (const char* p = argv[i + 1]; *p;) {
                char* end = nullptr;
                const double ms = std::strtod(p, &end);
                if (end == p) break;
                pageStartups.seconds.push_back(ms * 1e-3);
                p = *end == ',' ? end + 1 : end;
            }
    }
    if (access("doku", R_OK) != 0) {
        std::fprintf(stderr,
                     "bench_frames: run it from the folder that holds doku/ (the generated assets)\n");
        return 1;
    }

#ifdef __EMSCRIPTEN__
    Figures startup = pageStartups;
    (void)startups;
#else
    // Start-up first, while this process holds no context or audio thread to fork with.
    Figures startup;
    double ignored = 0.0;
    measureStartup("/proc/self/exe", &ignored);  // warms the file cache and the driver's shader cache
    for (int i = 0; i < startups; ++i) {
        double s = 0.0;
        if (measureStartup("/proc/self/exe", &s)) startup.seconds.push_back(s);
    }
#endif

    Script script = benchScript(samples);
    scriptLoad(script.journal.journal());
    if (!startUp(WIDTH, HEIGHT)) {
        std::fprintf(stderr, "bench_frames: the game could not start\n");
        return 1;
    }
    Figures floors[KIND_COUNT];
    Figures frames[KIND_COUNT];
    Figures gameThread[KIND_COUNT];
    Figures process[KIND_COUNT];
    int32_t modeSeen[KIND_COUNT];
    std::fill(modeSeen, modeSeen + KIND_COUNT, -1);
    bool stateRight = true;
    int current = KIND_MENU;
    for (int role : script.roles) {
        if (!enterNextFrame()) break;
        if (role >= 0) current = role;
        if (role == KIND_MENU && gameState != MENU) stateRight = false;
        if (isRace(role) && gameState != RACING) stateRight = false;
        // The game's frame starts with a glFinish too; this one keeps the last frame's drawing out of
        // this frame's time, and the one after it keeps this frame's drawing in.
        finishDrawing();
        Clock::time_point t0 = Clock::now();
        double cpu0 = threadSeconds();
        double all0 = processSeconds();
        if (role == ROLE_FLOOR)
            floorFrame();
        else if (role == KIND_ONE_PASS && gl1Frames)
            onePassFrame();
        else if (role == KIND_ONE_PASS)
            onePassFrameLayered();
        else
            runFrame();
        finishDrawing();
        double s = secondsSince(t0);
        double cpu = threadSeconds() - cpu0;
        double all = processSeconds() - all0;
        if (role == ROLE_FLOOR)
            floors[current].seconds.push_back(s);
        else if (role >= 0) {
            frames[current].seconds.push_back(s);
            if (cpu0 >= 0.0) gameThread[current].seconds.push_back(cpu);
            if (all0 >= 0.0) process[current].seconds.push_back(all);
            modeSeen[current] = raceWorld.playerTaxi.cameraMode;
        }
    }

    Figures allFloors;
    for (const Figures& f : floors)
        allFloors.seconds.insert(allFloors.seconds.end(), f.seconds.begin(), f.seconds.end());
    std::printf(
        "Frames at %dx%d on %s (%s), %d timed frames of each kind, each followed by a timed bare frame\n",
        WIDTH, HEIGHT, glText(GL_RENDERER), glText(GL_VERSION), samples);
    std::printf("%-30s %9s %9s %9s %9s %9s  %9s  %9s\n", "milliseconds", "min", "p10", "median", "p90", "max",
                "/floor", "/one pass");
    printRow("floor: clear and swap", allFloors, 0.0, 0.0);
    const double passMedian = frames[KIND_ONE_PASS].median();
    for (int k = 0; k < KIND_COUNT; ++k) {
        printRow(KIND_NAMES[k], frames[k], floors[k].median(), k == KIND_ONE_PASS ? 0.0 : passMedian);
        printRow("  CPU time on the game thread", gameThread[k], 0.0, 0.0);
        printRow("  CPU time, all threads", process[k], 0.0, 0.0);
    }
    std::printf("%-30s %9.1f %9.1f %9.1f %9.1f %9.1f   (%zu runs)\n", "start-up to first swap",
                startup.at(0.0) * 1e3, startup.at(0.1) * 1e3, startup.median() * 1e3, startup.at(0.9) * 1e3,
                startup.at(1.0) * 1e3, startup.seconds.size());
    std::printf(
        "(/floor: median over the median of the bare frames run between that kind's frames; /one pass:\n"
        " median over the median of the one textured screen pass)\n");
    bool modesRight = true;
    for (int k = KIND_RACE_FIRST; k <= KIND_RACE_LAST; ++k)
        modesRight = modesRight && modeSeen[k] == CAMERA_MODES[k - KIND_RACE_FIRST];
    if (!stateRight || !modesRight) {
        std::printf("WARNING: the replay did not reach the expected screens (camera modes seen");
        for (int k = KIND_RACE_FIRST; k <= KIND_RACE_LAST; ++k) std::printf(" %d", modeSeen[k]);
        std::printf(")\n");
    }
    if (!scriptMessages().empty())
        std::printf("WARNING: the game showed %zu message boxes, the first: %s\n", scriptMessages().size(),
                    scriptMessages().front().text.c_str());

    char limit[32];
    char what[80];
    std::printf("Targets:\n");
    std::snprintf(limit, sizeof limit, "<= %g", RACE_OVER_ONE_PASS);
    for (int race = KIND_RACE_FIRST; race <= KIND_RACE_LAST; ++race) {
        const double overPass = frames[race].median() / passMedian;
        std::snprintf(what, sizeof what, "%s over one pass", KIND_NAMES[race]);
        printTarget(what, overPass <= RACE_OVER_ONE_PASS, overPass, limit);
    }
    const double menuOverPass = frames[KIND_MENU].median() / passMedian;
    std::snprintf(limit, sizeof limit, "<= %g", MENU_OVER_ONE_PASS);
    printTarget("menu frame over one pass", menuOverPass <= MENU_OVER_ONE_PASS, menuOverPass, limit);
    std::snprintf(limit, sizeof limit, "<= %g", GAME_THREAD_SHARE);
    for (int race = KIND_RACE_FIRST; race <= KIND_RACE_LAST; ++race) {
        std::snprintf(what, sizeof what, "game thread's share, camera mode %d",
                      CAMERA_MODES[race - KIND_RACE_FIRST]);
        if (gameThread[race].seconds.empty()) {
            printNoTarget(what, "no thread CPU clock here");
            continue;
        }
        const double share = gameThread[race].median() / frames[race].median();
        printTarget(what, share <= GAME_THREAD_SHARE, share, limit);
    }
    // The bare frames between all kinds count as one kind of frame.
    std::snprintf(limit, sizeof limit, "<= %g", P90_OVER_MEDIAN);
    for (int k = -1; k < KIND_COUNT; ++k) {
        const Figures& f = k < 0 ? allFloors : frames[k];
        std::snprintf(what, sizeof what, "p90 over median, %s", k < 0 ? "floor" : KIND_NAMES[k]);
        if (f.seconds.empty()) {
            printNoTarget(what, "no frames");
            continue;
        }
        const double spread = f.at(0.9) / f.median();
        printTarget(what, spread <= P90_OVER_MEDIAN, spread, limit);
    }
    std::snprintf(limit, sizeof limit, "<= %g", STARTUP_SECONDS);
    printTarget("start-up median, seconds", !startup.seconds.empty() && startup.median() <= STARTUP_SECONDS,
                startup.median(), limit);
    std::fflush(stdout);
    glWindow.destroy();
    return 0;
}
