// What every sound backend shares: the old-library warning, loading the sound table and playing a cue.
#include <cstdio>

#include "audio/sound_system.h"
#include "platform/gl_window.h"

void SoundSystem::checkVersion() {
    if (version >= REQUIRED_SOUND_VERSION) return;
    char text[160];
    std::snprintf(text, sizeof text,
                  "Hata!  Su an eski version bir fmoda sahipsiniz: %08x.  Programin ihtiyaci : %08x\n",
                  unsigned(version), unsigned(REQUIRED_SOUND_VERSION));
    glWindow.showWarning(text);
}

void SoundSystem::loadEffects() {
    for (const SoundFile& file : SOUND_TABLE) effects[file.cue] = loadEffect(file.path);
}

void SoundSystem::play(SoundCue cue) {
    playEffect(effects[cue]);
}
