// The music's MP3 decoded a little at a time through the system's ACM codec, looping without a gap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/win32/mp3_frames.h"

// The samples a layer III decoder puts out before the first sample of its first frame.
constexpr int MP3_DECODER_DELAY = 529;

// Which decoded samples are the sound: the decoder's output for the frames fed round and round
// holds, in every pass, the encoder's delay, the sound and the padding, all shifted by the decoder
// delay. True when sample `decoded` (per channel, counted from the first output) is sound.
bool isLoopSound(int64_t decoded, const Mp3Layout& layout);

class MusicDecoder {
public:
    MusicDecoder() = default;
    MusicDecoder(const MusicDecoder&) = delete;
    MusicDecoder& operator=(const MusicDecoder&) = delete;
    // Reads the file and opens the codec for it; false when the file cannot be read, holds no MP3
    // frames, is not at `rate` Hz, or the system has no codec that takes it.
    bool open(const char* path, int rate);
    // The next `frames` stereo frames of the looping sound into `out`; false when the codec fails.
    bool read(int16_t* out, size_t frames);
    int64_t lengthSamples() const { return layout.soundSamples(); }
    int sampleRate() const { return layout.format.sampleRate; }

private:
    bool decodeMore();

    std::vector<uint8_t> file;  // the compressed file, held whole; it is small
    Mp3Layout layout;
    void* stream = nullptr;      // the ACM stream handle
    size_t nextFrame = 0;        // the frame fed to the codec next; wraps to 0 at the end
    std::vector<uint8_t> input;  // bytes given to the codec and not yet taken
    std::vector<uint8_t> output;
    int64_t decoded = 0;         // samples per channel the codec has put out so far
    std::vector<int16_t> ready;  // stereo sound decoded and not yet read
    size_t readyAt = 0;
};
