// Window mode, music volume and mute: the settings file, the controls that change it and its notice;
// the player's key bindings put into force.
#include "shell/player_controls.h"

#include <cstdio>
#include <cstring>

#include "audio/sound_system.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "platform/platform.h"
#include "render/render.h"
#include "screens/notice.h"
#include "shell/game_state.h"
#include "shell/settings.h"

namespace {
// The command line's choice for this run: -1 none, 0 window, 1 full screen.
int32_t commandLineFullScreen = -1;

void drawNoticeNow() {
    drawNotice(platformMilliseconds(), glWindow.height);
}

void musicNotice() {
    char text[64];
    if (settings.musicMuted)
        std::snprintf(text, sizeof text, "Music off");
    else
        std::snprintf(text, sizeof text, "Music volume %d/%d", settings.musicVolume, VOLUME_STEPS);
    showNotice(text, platformMilliseconds());
}
}  // namespace

bool applyCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            commandLineFullScreen = 0;
        } else if (std::strcmp(argv[i], "--fullscreen") == 0) {
            commandLineFullScreen = 1;
        } else if (std::strcmp(argv[i], "--renderer=gl1") == 0) {
            renderUseBackend(RENDER_BACKEND_GL1);
        } else if (std::strcmp(argv[i], "--renderer=gles2") == 0) {
            if (!renderUseBackend(RENDER_BACKEND_GLES2)) {
                std::fprintf(stderr, "zarvola: this build has no gles2 renderer\n");
                return false;
            }
        } else {
            std::fprintf(stderr,
                         "usage: zarvola [--window | --fullscreen] [--renderer=gl1 | --renderer=gles2]\n");
            return false;
        }
    }
    return true;
}

void beginPlayerSettings() {
    loadPlayerSettings();
    inputDevices.bindings = bindingsInForce(settings.keys);
    platformSetVsync(settings.vsync);
    platformSetFullScreen(commandLineFullScreen < 0 ? settings.fullScreen : commandLineFullScreen == 1);
    glWindow.drawOverPicture = drawNoticeNow;
}

void applySoundSettings() {
    soundSystem.setVolumes(settings.musicMuted ? 0 : settings.musicVolume, settings.effectsVolume,
                           VOLUME_STEPS);
}

void serviceSettingsKeys(const Controls& controls) {
    serviceSettingsSave();
    if (controls.windowToggle) toggleFullScreen();
    // While a name is typed these keys are letters and signs of the name.
    if (nameEntryActive || gameState == NAME_ENTRY) return;
    int32_t step = 0;
    if (controls.volumeDown) --step;
    if (controls.volumeUp) ++step;
    const bool mute = controls.mute;
    if (!step && !mute) return;
    if (mute) settings.musicMuted = !settings.musicMuted;
    if (step) {
        // Stepping the volume is meant to be heard: it also ends a mute.
        settings.musicMuted = false;
        settings.musicVolume += step;
        if (settings.musicVolume < 0) settings.musicVolume = 0;
        if (settings.musicVolume > VOLUME_STEPS) settings.musicVolume = VOLUME_STEPS;
    }
    applySoundSettings();
    musicNotice();
    // After the notice: a save that cannot be made says so over it, once.
    savePlayerSettings();
}

void toggleFullScreen() {
    const bool fullScreen = !platformIsFullScreen();
    platformSetFullScreen(fullScreen);
    settings.fullScreen = fullScreen;
    savePlayerSettings();
}
