// Synthesis of the effects: simple oscillators, noise and envelopes.
#include "sound_effects.h"

#include <algorithm>
#include <cmath>

#include "random_state.h"
#include "wav_file.h"

namespace {

constexpr float TWO_PI = 6.28318530718f;

// Rises over `attack` seconds, holds, and falls over the last `release` seconds.
float envelope(float t, float length, float attack, float release) {
    float a = attack > 0 ? std::min(t / attack, 1.0f) : 1.0f;
    float r = release > 0 ? std::clamp((length - t) / release, 0.0f, 1.0f) : 1.0f;
    return a * r;
}

// Peak level to `peak`, so every effect plays at a known loudness.
void normalise(std::vector<float>* samples, float peak) {
    float top = 0;
    for (float s : *samples) top = std::max(top, std::fabs(s));
    if (top <= 0) return;
    for (float& s : *samples) s *= peak / top;
}

}  // namespace

std::vector<float> makeHorn() {
    // Two detuned reeds a major third apart, like a twin-tone car horn, through a soft clipper.
    const float length = 0.55f;
    const int n = int(length * EFFECT_SAMPLE_RATE);
    std::vector<float> out(static_cast<size_t>(n));
    float phaseA = 0, phaseB = 0, lowPass = 0;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / EFFECT_SAMPLE_RATE;
        phaseA += 370.0f / EFFECT_SAMPLE_RATE;
        phaseB += 466.0f / EFFECT_SAMPLE_RATE;
        phaseA -= std::floor(phaseA);
        phaseB -= std::floor(phaseB);
        // Narrow pulses give the reedy, buzzing tone of a horn.
        float reed = (phaseA < 0.3f ? 1.0f : -0.43f) + (phaseB < 0.3f ? 1.0f : -0.43f);
        lowPass += (reed - lowPass) * 0.35f;
        out[size_t(i)] = std::tanh(1.8f * lowPass) * envelope(t, length, 0.015f, 0.06f);
    }
    normalise(&out, EFFECT_PEAK);
    return out;
}

std::vector<float> makeSwish() {
    // A rising sweep of filtered noise with a bright chime on top: something was picked up.
    const float length = 0.5f;
    const int n = int(length * EFFECT_SAMPLE_RATE);
    std::vector<float> out(static_cast<size_t>(n));
    RandomState random(0x5151u);
    float low = 0, band = 0;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / EFFECT_SAMPLE_RATE;
        float k = t / length;
        // State-variable band-pass whose centre sweeps from 400 Hz to 6 kHz.
        float centre = 400.0f * std::pow(15.0f, k);
        float f = 2.0f * std::sin(3.14159265f * centre / EFFECT_SAMPLE_RATE);
        float noise = random.signedUnit();
        float high = noise - low - 0.35f * band;
        band += f * high;
        low += f * band;
        float whoosh = band * std::sin(3.14159265f * k) * 0.6f;
        float chimeEnv = t < 0.15f ? 0.0f : std::exp(-(t - 0.15f) * 9.0f);
        float chime =
            (std::sin(TWO_PI * 1318.5f * t) + 0.5f * std::sin(TWO_PI * 1975.5f * t)) * chimeEnv * 0.5f;
        out[size_t(i)] = (whoosh + chime) * envelope(t, length, 0.01f, 0.05f);
    }
    normalise(&out, EFFECT_PEAK);
    return out;
}

std::vector<float> makeBoing() {
    // A spring: a low tone that drops and wobbles as it dies away.
    const float length = 0.7f;
    const int n = int(length * EFFECT_SAMPLE_RATE);
    std::vector<float> out(static_cast<size_t>(n));
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / EFFECT_SAMPLE_RATE;
        float wobble = 1.0f + 0.25f * std::exp(-t * 3.0f) * std::sin(TWO_PI * 14.0f * t);
        float pitch = (140.0f + 260.0f * std::exp(-t * 9.0f)) * wobble;
        phase += pitch / EFFECT_SAMPLE_RATE;
        phase -= std::floor(phase);
        float tone = std::sin(TWO_PI * phase) + 0.3f * std::sin(2 * TWO_PI * phase);
        out[size_t(i)] = tone * std::exp(-t * 4.5f) * envelope(t, length, 0.004f, 0.05f);
    }
    normalise(&out, EFFECT_PEAK);
    return out;
}

std::vector<float> makeEffect(SoundCue cue) {
    // No default: a cue added to the sound table without its sound here does not compile.
    switch (cue) {
        case CUE_HORN:
            return makeHorn();
        case CUE_SWISH:
            return makeSwish();
        case CUE_BOING:
            return makeBoing();
        case SOUND_CUE_COUNT:
            break;
    }
    return {};
}
