// Our own reader for the effects' RIFF WAVE files, and their conversion to the mixer's format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The longest effect the game takes: a longer one would only cost memory (a 64 MiB file of 8-bit 1 kHz
// samples would be 11 GiB at the mixer's rate).
constexpr int EFFECT_MAX_SECONDS = 30;

// PCM samples as read from a WAVE file, interleaved, widened to 16 bits.
struct WavSound {
    int channels = 0;    // 1 or 2
    int sampleRate = 0;  // Hz
    std::vector<int16_t> samples;
};

// Reads an uncompressed 8- or 16-bit, mono or stereo WAVE file from its bytes. False for anything
// else, including a file cut short before its data and a sound longer than EFFECT_MAX_SECONDS.
bool readWav(const uint8_t* bytes, size_t size, WavSound* out);

// The sound as interleaved stereo at `rate` Hz, resampled by linear interpolation; mono goes to both
// sides at the same level. Empty when the result would be longer than EFFECT_MAX_SECONDS.
std::vector<int16_t> toStereo(const WavSound& sound, int rate);
