// The RIFF WAVE writer.
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Writes the low `bytes` bytes of v, least significant first, as RIFF stores every number.
void put(std::vector<unsigned char>* out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back((unsigned char)(v >> (8 * i)));
}

void tag(std::vector<unsigned char>* out, const char* fourCc) {
    for (int i = 0; i < 4; ++i) out->push_back((unsigned char)fourCc[i]);
}

}  // namespace

std::vector<unsigned char> encodeWav(const std::vector<float>& samples, int sampleRate) {
    // Two bytes per sample; the RIFF size counts 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header, so 1000 samples give 2000 data bytes and a size of 2036.
    const uint32_t dataBytes = uint32_t(samples.size()) * 2;
    std::vector<unsigned char> out;
    tag(&out, "RIFF");
    put(&out, 36 + dataBytes, 4);
    tag(&out, "WAVE");
    tag(&out, "fmt ");
    put(&out, 16, 4);
    put(&out, 1, 2);  // PCM
    put(&out, 1, 2);  // mono
    put(&out, uint32_t(sampleRate), 4);
    put(&out, uint32_t(sampleRate) * 2, 4);
    put(&out, 2, 2);
    put(&out, 16, 2);
    tag(&out, "data");
    put(&out, dataBytes, 4);
    for (float s : samples) {
        // Clamped then scaled, so 1 becomes 32767 and -1 becomes -32767; the int16 cast and mask
        // give the two's-complement bytes, a value of -1 as FF FF.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put(&out, uint32_t(int16_t(v)) & 0xFFFF, 2);
    }
    return out;
}

bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    std::vector<unsigned char> bytes = encodeWav(samples, sampleRate);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and both the write and the close must succeed.
    return std::fclose(file) == 0 && ok;
}
