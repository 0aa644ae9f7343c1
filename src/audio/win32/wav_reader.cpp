// Reads RIFF WAVE files: the fmt and data chunks, skipping any others.
#include "audio/win32/wav_reader.h"

#include <cstring>

namespace {

constexpr uint16_t WAVE_PCM = 1;
constexpr uint16_t WAVE_EXTENSIBLE = 0xFFFE;

uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
// Assembles the bytes low first, as RIFF stores every number.
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

// Walks the chunks from byte 12, each an eight-byte header (four-byte id, little-endian length)
// followed by its body. `fmt ` must come before `data`. The first `data` chunk ends the walk, and
// any chunks after it are never looked at.
bool readWav(const uint8_t* bytes, size_t size, WavSound* out) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    size_t at = 12;
    // A chunk header is read only when all eight of its bytes lie inside the file.
    while (at + 8 <= size) {
        const uint8_t* chunk = bytes + at;
        size_t length = le32(chunk + 4);
        size_t body = at + 8;
        // Comparing against `size - body` rather than `body + length` keeps a huge declared length
        // from wrapping around.
        if (length > size - body) return false;  // a chunk that runs past the end: the file was cut
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return false;
            uint16_t tag = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = int(le32(chunk + 12));
            // These offsets are from the chunk header, so the bits field at 22 is body offset 14;
            // a length of at least 16 keeps it inside.
            bits = le16(chunk + 22);
            // The extensible header names its real format in the first two bytes of its GUID.
            if (tag == WAVE_EXTENSIBLE && length >= 40) tag = le16(chunk + 32);
            if (tag != WAVE_PCM || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
                rate < 1000 || rate > 192000)
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return false;
            const uint8_t* data = bytes + body;
            // `frameBytes` is 1, 2 or 4 after the checks above, never zero, and a trailing partial
            // frame is dropped. For example, 5 bytes of 16-bit stereo give 1 frame.
            size_t frameBytes = size_t(channels) * size_t(bits / 8);
            size_t frames = length / frameBytes;
            // At 44100 Hz the cap is 1,323,000 frames.
            if (frames > size_t(rate) * EFFECT_MAX_SECONDS) return false;
            size_t count = frames * size_t(channels);
            out->channels = channels;
            out->sampleRate = rate;
            out->samples.resize(count);
            // An 8-bit 0 becomes -32768 and 255 becomes 32512. A 16-bit sample's bytes are
            // reinterpreted as signed by the conversion.
            for (size_t i = 0; i < count; ++i) {
                // 8-bit WAVE samples are unsigned around 128; 16-bit ones are signed little-endian.
                out->samples[i] =
                    bits == 8 ? int16_t((int(data[i]) - 128) * 256) : int16_t(le16(data + 2 * i));
            }
            return true;
        }
        at = body + length + (length & 1);  // chunks are padded to an even length
    }
    // A file with no `data` chunk ends up here.
    return false;
}

std::vector<int16_t> toStereo(const WavSound& sound, int rate) {
    std::vector<int16_t> stereo;
    if (sound.channels < 1 || sound.sampleRate <= 0 || rate <= 0) return stereo;
    size_t inFrames = sound.samples.size() / size_t(sound.channels);
    if (inFrames == 0) return stereo;
    // `outFrames` is the ceiling of `inFrames * rate / sampleRate`. For example, 100 frames at
    // 11025 Hz become 400 frames at 44100 Hz with a step of 0.25. Because of the ceiling, `i *
    // step` stays below `inFrames`.
    size_t outFrames = size_t((uint64_t(inFrames) * uint64_t(rate) + uint64_t(sound.sampleRate) - 1) /
                              uint64_t(sound.sampleRate));
    if (outFrames > size_t(rate) * EFFECT_MAX_SECONDS) return stereo;
    stereo.resize(outFrames * 2);
    const double step = double(sound.sampleRate) / double(rate);
    for (size_t i = 0; i < outFrames; ++i) {
        double at = double(i) * step;
        size_t a = size_t(at);
        // The last input frame has no successor, so it interpolates with itself and holds its
        // value.
        size_t b = a + 1 < inFrames ? a + 1 : a;
        double t = at - double(a);
        for (int side = 0; side < 2; ++side) {
            int source = sound.channels == 2 ? side : 0;
            double va = sound.samples[a * size_t(sound.channels) + size_t(source)];
            double vb = sound.samples[b * size_t(sound.channels) + size_t(source)];
            double v = va + (vb - va) * t;
            // Rounds half away from zero: 2.5 becomes 3 and -2.5 becomes -3.
            stereo[2 * i + size_t(side)] = int16_t(v < 0 ? v - 0.5 : v + 0.5);
        }
    }
    return stereo;
}
