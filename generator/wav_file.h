// Mono 16-bit PCM WAV files for the sound effects.
#pragma once

#include <string>
#include <vector>

constexpr int EFFECT_SAMPLE_RATE = 22050;

// Samples in [-1, 1] become 16-bit little-endian PCM in a RIFF WAVE container.
std::vector<unsigned char> encodeWav(const std::vector<float>& samples, int sampleRate);
bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate);
