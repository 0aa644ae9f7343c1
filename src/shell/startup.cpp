// The start-up sequence, step by step in the order the game depends on.
#include "shell/startup.h"

#include <malloc.h>

#include "assets/bitmap_font.h"
#include "assets/manifest.h"
#include "assets/texture_loader.h"
#include "audio/sound_system.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "race/checkpoints.h"
#include "race/mines.h"
#include "race/opponents.h"
#include "race/race_clock.h"
#include "race/taxi.h"
#include "scene/camera.h"
#include "screens/high_score.h"
#include "screens/menu_screens.h"
#include "screens/name_entry.h"
#include "shell/game_state.h"
#include "shell/lighting.h"
#include "shell/player_controls.h"

bool startUp(int32_t width, int32_t height) {
    // The software GL driver allocates and frees large buffers every frame; without this the heap
    // shrinks after each frame and the next one pays page faults to grow it again.
#ifdef M_TRIM_THRESHOLD
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
#endif
    beginPlayerSettings();
    if (!glWindow.create(width, height, "Araba Model Test", "GLWOY pencere")) return false;
    loadMultitexture();
    loadAssets();
    initMines();
    setupTaxi(playerTaxi);
    setupOpponents();
    camera.setup({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    inputDevices.create();
    inputDevices.setMouseRect(0, 0, width - 10, height - 5);
    setupLighting();
    // The glyph lists are made before their texture exists.
    bitmapFont.build();
    bitmapFont.fontTexture = loadMipmappedTexture("doku/font.bmp");
    initCheckpoints();
    initRaceClock();
    menuPanel = MENU_PANEL_INFO;
    nameEntry.init();
    nameEntryActive = 0;
    readHighScore(HIGH_SCORE_PATH);
    soundSystem.init();
    applySoundSettings();
    return true;
}
