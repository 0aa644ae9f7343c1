// The start-up sequence, step by step in the order the game depends on.
#include "shell/startup.h"

#include <malloc.h>

#include <csignal>
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

#include "assets/bitmap_font.h"
#include "assets/manifest.h"
#include "assets/texture_loader.h"
#include "audio/sound_system.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "platform/platform.h"
#include "platform/user_files.h"
#include "race/race_world.h"
#include "render/render.h"
#include "scene/camera.h"
#include "screens/high_score.h"
#include "screens/menu_screens.h"
#include "screens/name_entry.h"
#include "shell/game_state.h"
#include "shell/lighting.h"
#include "shell/player_controls.h"
#include "shell/record_board.h"

bool openGameWindow(int32_t width, int32_t height, const char* title, const char* className) {
    // The desktop keeps its mode: a window covering it stands in for the switch to 1024x768.
    if (!platformEnterFullScreen(width, height)) {
        MessageAnswer answer = platformMessageBox(false, "Hata", "Tam Ekran acilamiyor program kapatilacak!",
                                                  MESSAGE_ICON_WARNING, MESSAGE_BUTTONS_YES_NO);
        if (answer != MESSAGE_ANSWER_YES)
            platformMessageBox(false, "ERROR", "Program kapatilacak!", MESSAGE_ICON_ERROR,
                               MESSAGE_BUTTONS_OK);
        return false;
    }
    if (!className) {
        glWindow.showWarning("Pencere sinifi girilmemis.");
        return false;
    }
    copyWindowText(glWindow.className, className);
    if (!title) {
        glWindow.showWarning("Pencere adi girilmemis.");
        return false;
    }
    copyWindowText(glWindow.title, title);
    glWindow.width = width;
    glWindow.height = height;
    if (!glWindow.openWindow()) {
        glWindow.showWarning("Pencere olu\xFEturulamadi.");
        return false;
    }
    bool ready = glWindow.openContext(32, 32);
    if (!ready) glWindow.showWarning("OpenGL rendering context olusturulamadi!");
    ready = ready && renderInit(width, height);
    if (!ready) {
        glWindow.showWarning("Giris degerleri girilemedi.");
        return false;
    }
    glWindow.clock.slowMotion = 0;
    return true;
}

namespace {

// The driver zeroes every texture's storage as it makes it (about 25 MB here), and reading and decoding
// the pictures touches as much again: in 4 KB pages the faults for that fresh memory cost more than the
// rest of the loading. So blocks of up to 32 MB come from the heap rather than from mappings of their
// own, and the heap, grown once by a block and the top pad, is asked for 2 MB pages.
void heapInLargePages() {
#if defined(__linux__) && defined(M_MMAP_THRESHOLD) && defined(MADV_HUGEPAGE)
    constexpr size_t BLOCK = size_t(16) << 20;
    constexpr uintptr_t LARGE_PAGE = uintptr_t(2) << 20;
    if (mallopt(M_MMAP_THRESHOLD, 32 << 20) == 0) return;
    void* block = std::malloc(BLOCK);
    if (!block) return;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    const uintptr_t to = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(LARGE_PAGE - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    std::free(block);
#endif
}

}  // namespace

bool startUp(int32_t width, int32_t height) {
    // The software GL driver allocates and frees large buffers every frame; without this the heap
    // shrinks after each frame and the next one pays page faults to grow it again.
#if defined(M_TRIM_THRESHOLD) && defined(M_TOP_PAD)
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
#endif
    heapInLargePages();
#ifdef SIGXFSZ
    // A write past a file-size limit (ulimit -f) would kill the game; ignored, the write fails with EFBIG
    // and the save keeps the old file, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    beginPlayerSettings();
    startRecordBoard();
    if (!openGameWindow(width, height, "Araba Model Test", "GLWOY pencere")) return false;
    loadMultitexture();
    loadAssets();
    startRaceWorld(raceWorld);
    camera.setup({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    inputDevices.create();
    inputDevices.setMouseRect(0, 0, width - 10, height - 5);
    setupLighting();
    // The glyph lists are made before their texture exists.
    bitmapFont.build();
    bitmapFont.fontTexture = loadPicture(PICTURE_FONT);
    menuPanel = MENU_PANEL_INFO;
    nameEntry.init();
    nameEntryActive = 0;
    removeStaleTemporaries(HIGH_SCORE_PATH);  // left by a save stopped before its rename
    readHighScore(HIGH_SCORE_PATH);
    soundSystem.init();
    applySoundSettings();
    return true;
}
