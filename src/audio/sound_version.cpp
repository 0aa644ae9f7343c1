// The old-library warning, the same on every sound backend.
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
