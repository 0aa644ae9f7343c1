// Voice choice and the mixing of one block of output.
#include "audio/win32/voice_mixer.h"

#include <cmath>

#include "audio/soft_limiter.h"

// Returns the first voice with no sound. When every voice is busy, it returns the one with the
// smallest `order`, and the lower index wins a tie. For example, busy voices with orders 5, 3 and
// 7 give voice 1.
int VoiceMixer::chooseVoice() const {
    int oldest = 0;
    for (int voice = 0; voice < SOUND_CHANNEL_COUNT; ++voice) {
        if (!voices[voice].sound) return voice;
        if (voices[voice].order < voices[oldest].order) oldest = voice;
    }
    return oldest;
}

void VoiceMixer::start(int voice, const EffectSound* sound, uint32_t order) {
    Voice& v = voices[voice];
    // A null or empty sound leaves the voice free, so `mix` never reads from an empty vector.
    // `order` is still recorded for the voice.
    v.sound = sound && !sound->samples.empty() ? sound : nullptr;
    v.at = 0;
    v.order = order;
}

bool VoiceMixer::busy(int voice) const {
    return voices[voice].sound != nullptr;
}

const EffectSound* VoiceMixer::playing(int voice) const {
    return voices[voice].sound;
}

void VoiceMixer::mix(const int16_t* music, int16_t* out, size_t frames) {
    const size_t count = frames * 2;
    const float scale = 1.0f / 32768.0f;
    // Samples are brought to full scale at 1.0 and then weighted by the gains, so a sample of
    // 16384 at music gain 0.5 adds 0.25.
    const float musicScale = scale * musicGain, effectsScale = scale * effectsGain;
    sum.assign(count, 0.0f);
    if (music) {
        for (size_t i = 0; i < count; ++i) sum[i] = float(music[i]) * musicScale;
    }
    for (Voice& v : voices) {
        if (!v.sound) continue;
        const std::vector<int16_t>& samples = v.sound->samples;
        // `n` counts samples, not frames, and is capped by what is left of the sound. For example,
        // 3000 samples against a 2048-sample block mix 2048 now and the last 952 in the next
        // block, after which the voice is freed.
        size_t n = samples.size() - v.at < count ? samples.size() - v.at : count;
        for (size_t i = 0; i < n; ++i) sum[i] += float(samples[v.at + i]) * effectsScale;
        v.at += n;
        if (v.at >= samples.size()) v.sound = nullptr;
    }
    limiter.process(sum.data(), frames);
    for (size_t i = 0; i < count; ++i) {
        // The limiter's full scale, either way, is the largest positive sample.
        float s = std::nearbyint(sum[i] * 32768.0f);
        // The clamp is symmetric, so -32768 is never written even though int16_t could hold it.
        out[i] = int16_t(s > 32767.0f ? 32767.0f : s < -32767.0f ? -32767.0f : s);
    }
}

void VoiceMixer::setGains(float music, float effects) {
    musicGain = music;
    effectsGain = effects;
}

void VoiceMixer::setVolumes(int32_t music, int32_t effects) {
    // A negative volume counts as full gain. Otherwise the gain is `volume / 128`, so 64 gives 0.5
    // and 256 gives 2.0.
    const auto gain = [](int32_t volume) { return volume >= 0 ? float(volume) / MIXER_FULL_VOLUME : 1.0f; };
    setGains(gain(music), gain(effects));
}
