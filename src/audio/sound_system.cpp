// Placeholder sound system until audio lands: silent.
#include "audio/sound_system.h"

SoundSystem soundSystem;

void SoundSystem::init() {}
void SoundSystem::serviceFrame() {}
void SoundSystem::playHorn() {}
void SoundSystem::playSwish() {}
void SoundSystem::playBoing() {}
