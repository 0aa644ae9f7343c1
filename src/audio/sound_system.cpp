// The sound system on SDL2_mixer: start-up, the per-frame service, the effects and the failure box.
#include "audio/sound_system.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cstdio>

#include "audio/soft_limiter.h"
#include "platform/gl_window.h"
#include "platform/platform.h"
#include "platform/whole_file.h"

namespace {

// On this backend the opaque handles are SDL2_mixer's own objects.
Mix_Chunk* chunkOf(EffectSound* effect) {
    return reinterpret_cast<Mix_Chunk*>(effect);
}
Mix_Music* musicOf(MusicStream* stream) {
    return reinterpret_cast<Mix_Music*>(stream);
}

// A sound file for the mixer, streamed from disk: only a regular file within the readers' cap, so that a
// FIFO or a device in its place cannot hang start-up. Null when it cannot be had.
SDL_RWops* openSoundFile(const char* path) {
    WholeFileResult why;
    const int fd = openRegularFile(path, &why);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (!stream) std::fclose(file);
    return stream;
}

}  // namespace

SoundSystem soundSystem;

namespace {

// The mixer's last word on every buffer: the float mix adds channels without clamping, so the
// limiter sees the true sum of the music and every horn, and holds it below full scale. Only the
// mixer's audio thread touches it once the device is open.
SoftLimiter outputLimiter(SOUND_FREQUENCY);

void limitMixedOutput(void*, Uint8* stream, int length) {
    outputLimiter.process(reinterpret_cast<float*>(stream), size_t(length) / (2 * sizeof(float)));
}

}  // namespace

const uint32_t REQUIRED_SOUND_VERSION = (uint32_t(SDL_MIXER_MAJOR_VERSION) << 16) |
                                        (uint32_t(SDL_MIXER_MINOR_VERSION) << 8) | SDL_MIXER_PATCHLEVEL;

void SoundSystem::init() {
    if (system) return;
    SDL_ClearError();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        checkResult(SOUND_ERR_AUDIO_START);
        return;
    }
    system = true;

    const SDL_version* linked = Mix_Linked_Version();
    version = (uint32_t(linked->major) << 16) | (uint32_t(linked->minor) << 8) | linked->patch;
    checkVersion();

    SDL_ClearError();
    // Float samples: a 16-bit mix would clamp every sum of layered horns before any limiter saw it.
    if (Mix_OpenAudio(SOUND_FREQUENCY, AUDIO_F32SYS, 2, SOUND_CHUNK_SAMPLES) != 0) {
        checkResult(SOUND_ERR_DEVICE);
        // One box for the missing device, then silence: nothing later may show another.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        system = false;
        return;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The limiter reads the stream as float stereo; a device that took another layout goes without it.
    if (Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_F32SYS && channels == 2)
        Mix_SetPostMix(limitMixedOutput, nullptr);
    SDL_ClearError();
    if (Mix_AllocateChannels(SOUND_CHANNEL_COUNT) != SOUND_CHANNEL_COUNT) checkResult(SOUND_ERR_CHANNELS);
    applyVolumes();

    SDL_ClearError();
    if (SDL_RWops* file = openSoundFile(MUSIC_PATH)) {
        // The type its name gives, as loading by name does.
        music = reinterpret_cast<MusicStream*>(Mix_LoadMUSType_RW(file, MUS_MP3, 1));
    } else {
        SDL_SetError("Couldn't open '%s'", MUSIC_PATH);  // the mixer's own words for a missing file
    }
    if (!music) checkResult(SOUND_ERR_MUSIC_LOAD);
    loadEffects();
    // The effects play once because every play asks for no repeats: there is no loop mode to clear.

    if (music) {
        SDL_ClearError();
        // -1 repeats the music until the process ends; it is never restarted by hand.
        if (Mix_PlayMusic(musicOf(music), -1) == 0) {
            musicChannel = true;
        } else {
            checkResult(SOUND_ERR_MUSIC_PLAY);
        }
    }
}

EffectSound* SoundSystem::loadEffect(const char* path) {
    SDL_ClearError();
    // A file that cannot be opened reaches the mixer as no file, which it reports in its usual words.
    Mix_Chunk* effect = Mix_LoadWAV_RW(openSoundFile(path), 1);
    if (!effect) checkResult(SOUND_ERR_EFFECT_LOAD);
    return reinterpret_cast<EffectSound*>(effect);
}

void SoundSystem::setVolumes(int32_t music, int32_t effects, int32_t of) {
    if (of <= 0) return;
    musicVolume = MIX_MAX_VOLUME * music / of;
    effectsVolume = MIX_MAX_VOLUME * effects / of;
    applyVolumes();
}

void SoundSystem::applyVolumes() {
    if (!system) return;
    if (musicVolume >= 0) Mix_VolumeMusic(musicVolume);
    if (effectsVolume >= 0) Mix_Volume(-1, effectsVolume);
}

void SoundSystem::serviceFrame(bool hornDown) {
    if (!system) return;
    if (hornDown) play(CUE_HORN);
    // SDL2_mixer mixes and streams the music on SDL's audio callback: there is no update call to make.
    if (musicChannel) pollMusic();
}

void SoundSystem::pollMusic() {
    // Playing is a plain flag in SDL2_mixer and cannot fail, and nothing pauses the music; only the
    // times can fail.
    musicPlaying = Mix_PlayingMusic() != 0;
    SDL_ClearError();
    double position = Mix_GetMusicPosition(musicOf(music));
    double length = Mix_MusicDuration(musicOf(music));
    if (position < 0.0 || length < 0.0) {
        // The decoder cannot tell its place: report it once, stop asking, let the music play on.
        checkResult(SOUND_ERR_MUSIC_POLL);
        musicChannel = false;
        return;
    }
    musicPosition = uint32_t(position * 1000.0);
    musicLength = uint32_t(length * 1000.0);
}

void SoundSystem::playEffect(EffectSound* effect) {
    // Without a device or without this sound's file the play is silent; its box was shown at start-up.
    if (!system || !effect) return;
    int channel = chooseChannel();
    SDL_ClearError();
    if (Mix_PlayChannel(channel, chunkOf(effect), 0) < 0) {
        checkResult(SOUND_ERR_EFFECT_PLAY);
        return;
    }
    ++effectsStarted;
    channelStart[channel] = effectsStarted;
}

int SoundSystem::chooseChannel() const {
    // The first free channel; when all are busy, the one whose sound started first is taken over.
    // Our own start count orders them: the mixer's millisecond start times tie within one frame.
    int oldest = 0;
    for (int channel = 0; channel < SOUND_CHANNEL_COUNT; ++channel) {
        if (!Mix_Playing(channel)) return channel;
        if (channelStart[channel] < channelStart[oldest]) oldest = channel;
    }
    return oldest;
}

void SoundSystem::checkResult(int32_t code) {
    if (code == SOUND_OK) return;
    // The mixer's own words where it left any, else the sentence of our table.
    const char* detail = SDL_GetError();
    if (!detail || !detail[0]) detail = soundResultText(code);
    char text[512];
    std::snprintf(text, sizeof text, "FMOD Hata! (%d) %s\n", int(code), detail);
    platformMessageBox(glWindow.hasWindow, "Hata", text, MESSAGE_ICON_WARNING, MESSAGE_BUTTONS_OK);
}
