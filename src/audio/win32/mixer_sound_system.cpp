// What the two sound systems over the voice mixer share, Windows' and the page's: effects loaded whole
// through our WAV reader, and the player's volumes kept in the SDL mixer's units.
#include <new>
#include <vector>

#include "audio/sound_system.h"
#include "audio/win32/voice_mixer.h"
#include "audio/win32/wav_reader.h"
#include "platform/whole_file.h"

EffectSound* SoundSystem::loadEffect(const char* path) {
    EffectSound* effect = nullptr;
    // Memory running out on a big file is that file's failure, never the game's end.
    try {
        std::vector<uint8_t> bytes;
        readWholeFile(path, &bytes);  // a file that cannot be read is no sound, as one that is not a WAV
        WavSound wav;
        if (readWav(bytes.data(), bytes.size(), &wav)) {
            std::vector<int16_t> stereo = toStereo(wav, SOUND_FREQUENCY);
            if (!stereo.empty() || wav.samples.empty()) {
                effect = new EffectSound;
                effect->samples.swap(stereo);
            }
        }
    } catch (const std::bad_alloc&) {
        effect = nullptr;  // nothing was made: the effect is the last allocation
    }
    if (!effect) checkResult(SOUND_ERR_EFFECT_LOAD);
    return effect;
}

void SoundSystem::setVolumes(int32_t music, int32_t effects, int32_t of) {
    if (of <= 0) return;
    // Kept in the SDL mixer's units (0 to 128), so every backend holds the same numbers.
    musicVolume = MIXER_FULL_VOLUME * music / of;
    effectsVolume = MIXER_FULL_VOLUME * effects / of;
    applyVolumes();
}
