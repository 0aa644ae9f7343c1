// The Windows mixer: 32 effect voices over the music, summed and passed through the soft limiter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/soft_limiter.h"
#include "audio/sound_system.h"

// Full volume in the SDL mixer's units, in which every sound system keeps the player's volumes.
constexpr int32_t MIXER_FULL_VOLUME = 128;

// An effect loaded whole: interleaved stereo at SOUND_FREQUENCY.
struct EffectSound {
    std::vector<int16_t> samples;
};

class VoiceMixer {
public:
    // The voice for a new effect: the first free one; when all are busy, the one started first.
    int chooseVoice() const;
    // Starts `sound` from its beginning on `voice`; `order` is the start's place in the sequence of
    // all starts, which decides which voice is the oldest.
    void start(int voice, const EffectSound* sound, uint32_t order);
    bool busy(int voice) const;
    const EffectSound* playing(int voice) const;  // null when the voice is free
    // Mixes `frames` stereo frames into `out`: the music (null when there is none) and every busy
    // voice, which moves on by as much and is freed at its sound's end.
    void mix(const int16_t* music, int16_t* out, size_t frames);
    // The player's volumes, 1 for full: the music's and every effect's samples are scaled by them.
    void setGains(float music, float effects);
    // The same from volumes in the SDL mixer's units; -1 is the mixer's own, full.
    void setVolumes(int32_t music, int32_t effects);

private:
    struct Voice {
        const EffectSound* sound = nullptr;
        size_t at = 0;  // next sample (not frame) of the sound to mix
        uint32_t order = 0;
    };
    Voice voices[SOUND_CHANNEL_COUNT];
    std::vector<float> sum;  // the mix before the limiter, full scale at 1.0
    SoftLimiter limiter{SOUND_FREQUENCY};
    float musicGain = 1.0f;
    float effectsGain = 1.0f;
};
