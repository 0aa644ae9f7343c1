// The start-up sequence, step by step in the order the game depends on.
#include "shell/startup.h"

#include "assets/manifest.h"
#include "audio/sound_system.h"
#include "input/input_devices.h"
#include "screens/high_score.h"
#include "screens/menu_screens.h"
#include "screens/name_entry.h"
#include "shell/game_state.h"
#include "shell/gl_window.h"

bool startUp(int32_t width, int32_t height) {
    if (!glWindow.create(width, height, "Araba Model Test", "GLWOY pencere")) return false;
    loadMultitexture();
    loadAssets();
    inputDevices.create();
    inputDevices.setMouseRect(0, 0, glWindow.width - 10, glWindow.height - 5);
    setupLighting();
    menuPanel = 2;
    nameEntry.init();
    nameEntryActive = 0;
    readHighScore("doku/skor.ytl");
    soundSystem.init();
    return true;
}
