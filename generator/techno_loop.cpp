// Drum machine, bass and stabs for a 20-bar loop at 126 beats a minute, and its MP3 encoding.
#include "techno_loop.h"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "random_state.h"

namespace {

constexpr float TWO_PI = 6.28318530718f;
constexpr int STEP_SAMPLES = 5250;  // a sixteenth note at 126 beats a minute, exactly, at 44.1 kHz
constexpr int STEPS_PER_BAR = 16;
constexpr int BAR_COUNT = 20;
constexpr int LOOP_SAMPLES = STEP_SAMPLES * STEPS_PER_BAR * BAR_COUNT;

// The chord of each pair of bars: A minor, F, C, G, as root frequencies of the bass.
const float CHORD_ROOTS[4] = {55.0f, 43.65f, 65.41f, 49.0f};
// Stab notes above each root: minor or major triads in semitones.
const int CHORD_THIRDS[4] = {3, 4, 4, 4};

class LoopMixer {
public:
    LoopMixer() : left_(LOOP_SAMPLES, 0.0f), right_(LOOP_SAMPLES, 0.0f) {}

    // Adds `voice(t)` for `seconds` from `start`, panned (-1 left to 1 right); wraps past the end.
    void add(int start, float seconds, float gain, float pan, const std::function<float(float)>& voice) {
        const int n = int(seconds * MUSIC_SAMPLE_RATE);
        const float gl = gain * std::sqrt(0.5f * (1 - pan)), gr = gain * std::sqrt(0.5f * (1 + pan));
        for (int i = 0; i < n; ++i) {
            float v = voice(float(i) / MUSIC_SAMPLE_RATE);
            size_t at = size_t((start + i) % LOOP_SAMPLES);
            left_[at] += v * gl;
            right_[at] += v * gr;
        }
    }

    // Brings the loop to MUSIC_RMS; the few drum peaks above MUSIC_KNEE bend smoothly under
    // MUSIC_CEILING, so the decoded stream keeps clear of full scale and of the game's limiter.
    StereoSamples finish() {
        StereoSamples out;
        out.left.resize(left_.size());
        out.right.resize(right_.size());
        float gain = 1.0f;
        // The bend takes a little energy off the loudest peaks; a few rounds settle the level.
        for (int round = 0; round < 4; ++round) {
            double energy = 0;
            for (size_t i = 0; i < left_.size(); ++i) {
                out.left[i] = bend(left_[i] * gain);
                out.right[i] = bend(right_[i] * gain);
                energy += double(out.left[i]) * out.left[i] + double(out.right[i]) * out.right[i];
            }
            const double rms = std::sqrt(energy / double(2 * left_.size()));
            if (rms <= 0) break;
            gain *= float(MUSIC_RMS / rms);
        }
        for (size_t i = 0; i < left_.size(); ++i) {
            out.left[i] = bend(left_[i] * gain);
            out.right[i] = bend(right_[i] * gain);
        }
        return out;
    }

private:
    static float bend(float v) {
        const float magnitude = std::fabs(v);
        if (magnitude <= MUSIC_KNEE) return v;
        const float room = MUSIC_CEILING - MUSIC_KNEE;
        return std::copysign(MUSIC_KNEE + room * std::tanh((magnitude - MUSIC_KNEE) / room), v);
    }

    std::vector<float> left_, right_;
};

int stepStart(int bar, int step) {
    return (bar * STEPS_PER_BAR + step) * STEP_SAMPLES;
}

float kick(float t) {
    // A sine that falls from 150 Hz to 45 Hz: the thump; its phase starts at 0, so no click.
    float phase = TWO_PI * (45.0f * t + (150.0f - 45.0f) / 30.0f * (1.0f - std::exp(-30.0f * t)));
    return std::sin(phase) * std::exp(-t * 7.0f) * std::min(t / 0.002f, 1.0f);
}

// White noise through a one-pole high-pass, shaped by `decay` per second.
std::function<float(float)> noiseHit(uint32_t start, float decay, float highPass) {
    auto random = std::make_shared<RandomState>(start);
    auto lowPart = std::make_shared<float>(0.0f);
    return [=](float t) {
        float noise = random->signedUnit();
        *lowPart += (noise - *lowPart) * (1.0f - highPass);
        float high = noise - *lowPart;
        return high * std::exp(-t * decay) * std::min(t / 0.001f, 1.0f);
    };
}

float clap(float t, RandomState* random) {
    // Three quick bursts, then a tail: the smeared hands of a clap.
    float burst = 0;
    for (float at : {0.0f, 0.011f, 0.022f})
        if (t >= at) burst = std::max(burst, std::exp(-(t - at) * 180.0f));
    float tail = std::exp(-t * 22.0f) * 0.5f;
    return random->signedUnit() * std::max(burst, tail) * std::min(t / 0.001f, 1.0f);
}

// A saw through a resonant-free low-pass whose cut-off falls with the note: the acid-less bass.
std::function<float(float)> bassNote(float frequency, float length) {
    auto phase = std::make_shared<float>(0.0f);
    auto low = std::make_shared<float>(0.0f);
    return [=](float t) {
        *phase += frequency / MUSIC_SAMPLE_RATE;
        *phase -= std::floor(*phase);
        float saw = 2.0f * *phase - 1.0f;
        float cut = 0.02f + 0.25f * std::exp(-t * 25.0f);
        *low += (saw - *low) * cut;
        float env = std::min(t / 0.003f, 1.0f) * std::clamp((length - t) / 0.01f, 0.0f, 1.0f);
        return *low * env;
    };
}

// Two detuned saws for a chord stab, darkening as they die.
std::function<float(float)> stab(float frequency, float decay) {
    auto phases = std::make_shared<std::array<float, 2>>(std::array<float, 2>{0.0f, 0.37f});
    auto low = std::make_shared<float>(0.0f);
    return [=](float t) {
        float sum = 0;
        const float detune[2] = {0.996f, 1.004f};
        for (int i = 0; i < 2; ++i) {
            float& p = (*phases)[size_t(i)];
            p += frequency * detune[i] / MUSIC_SAMPLE_RATE;
            p -= std::floor(p);
            sum += 2.0f * p - 1.0f;
        }
        *low += (sum - *low) * (0.05f + 0.4f * std::exp(-t * 18.0f));
        return *low * std::exp(-t * decay) * std::min(t / 0.002f, 1.0f);
    };
}

float semitones(float root, int steps) {
    return root * std::pow(2.0f, steps / 12.0f);
}

}  // namespace

StereoSamples makeTechnoLoop() {
    LoopMixer mix;
    RandomState clapNoise(0xC1A9u);
    for (int bar = 0; bar < BAR_COUNT; ++bar) {
        const bool breakdown = bar >= 12 && bar < 16;
        const bool withClap = bar >= 4 && !breakdown;
        const bool withStabs = bar >= 4;
        const bool busyHats = bar >= 8 && !breakdown;
        const int chord = (bar / 2) % 4;
        const float root = CHORD_ROOTS[chord];

        for (int beat = 0; beat < 4; ++beat) {
            if (!breakdown || (bar == 15 && beat >= 2))
                mix.add(stepStart(bar, beat * 4), 0.45f, 1.0f, 0.0f, kick);
        }
        if (withClap)
            for (int step : {4, 12})
                mix.add(stepStart(bar, step), 0.25f, 0.45f, 0.1f,
                        [&](float t) { return clap(t, &clapNoise); });
        for (int step = 0; step < STEPS_PER_BAR; ++step) {
            bool offBeat = step % 4 == 2;
            if (offBeat)
                mix.add(stepStart(bar, step), 0.12f, 0.28f, -0.3f,
                        noiseHit(0x4A70u + bar * 16 + step, 28.0f, 0.93f));
            else if (busyHats && step % 2 == 1)
                mix.add(stepStart(bar, step), 0.05f, 0.12f, 0.35f,
                        noiseHit(0x4B00u + bar * 16 + step, 70.0f, 0.95f));
        }
        // The bass plays the sixteenths between the kicks, leaving the last one free so the bar breathes.
        if (!breakdown)
            for (int step = 0; step < STEPS_PER_BAR - 1; ++step) {
                if (step % 4 == 0) continue;
                float f = step % 4 == 3 ? root * 2.0f : root;
                mix.add(stepStart(bar, step), 0.1f, 0.55f, 0.0f, bassNote(f, 0.1f));
            }
        if (withStabs) {
            const int stabSteps[3] = {3, 6, 10};
            for (int i = 0; i < 3; ++i) {
                float decay = breakdown ? 3.0f : 9.0f;
                float pan = i == 1 ? 0.4f : -0.4f;
                for (int note : {12, 12 + CHORD_THIRDS[chord], 19})
                    mix.add(stepStart(bar, stabSteps[i]), breakdown ? 0.9f : 0.35f, 0.12f, pan,
                            stab(semitones(root * 2.0f, note), decay));
            }
        }
        if (breakdown && bar % 2 == 0)
            for (int note : {0, CHORD_THIRDS[chord], 7})
                mix.add(stepStart(bar, 0), 3.6f, 0.07f, note == 0 ? 0.0f : (note == 7 ? 0.5f : -0.5f),
                        stab(semitones(root * 4.0f, note), 0.6f));
    }
    return mix.finish();
}

std::vector<unsigned char> encodeMp3(const StereoSamples& samples) {
    std::vector<unsigned char> out;
    lame_global_flags* lame = lame_init();
    if (!lame) return out;
    lame_set_in_samplerate(lame, MUSIC_SAMPLE_RATE);
    lame_set_out_samplerate(lame, MUSIC_SAMPLE_RATE);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 7);  // fast; the loop is simple enough
    lame_set_bWriteVbrTag(lame, 1);
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return out;
    }
    const int total = int(samples.left.size());
    const int chunk = 8192;
    std::vector<unsigned char> buffer(size_t(chunk) * 5 / 4 + 7200);
    for (int at = 0; at < total; at += chunk) {
        int n = std::min(chunk, total - at);
        int written =
            lame_encode_buffer_ieee_float(lame, &samples.left[size_t(at)], &samples.right[size_t(at)], n,
                                          buffer.data(), int(buffer.size()));
        if (written < 0) {
            lame_close(lame);
            return {};
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    int flushed = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
    if (flushed > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);
    // The first frame was held empty for the info frame, which is only known now.
    size_t tagSize = lame_get_lametag_frame(lame, buffer.data(), buffer.size());
    if (tagSize > 0 && tagSize <= out.size())
        std::copy(buffer.begin(), buffer.begin() + long(tagSize), out.begin());
    lame_close(lame);
    return out;
}

bool writeMusic(const std::string& path) {
    std::vector<unsigned char> bytes = encodeMp3(makeTechnoLoop());
    if (bytes.empty()) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}
