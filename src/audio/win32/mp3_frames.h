// MPEG audio layer III frame headers: where each frame of an MP3 file lies and what it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One frame header, decoded.
struct Mp3FrameHeader {
    int sampleRate = 0;       // Hz
    int channels = 0;         // 1 or 2
    int bitrate = 0;          // kbit/s
    int size = 0;             // bytes, header included
    int samplesPerFrame = 0;  // per channel: 1152 for MPEG-1, 576 for MPEG-2 and 2.5
    bool crc = false;         // a 16-bit checksum follows the header
};

// Decodes the four bytes at `p` as a layer III header. False for anything else, free-format
// streams included.
bool parseMp3Header(const uint8_t* p, Mp3FrameHeader* out);

struct Mp3Frame {
    size_t offset;  // from the start of the file
    int size;       // bytes
};

// The audio frames of a file, and the encoder's delay and padding where its info frame gives them.
struct Mp3Layout {
    Mp3FrameHeader format;  // the first audio frame's header; every frame listed shares its rate and channels
    std::vector<Mp3Frame> frames;
    int encoderDelay = 0;    // samples of silence the encoder put before the sound
    int encoderPadding = 0;  // samples of silence after it, to fill the last frame
    // The sound's length in samples per channel, without the delay and padding.
    int64_t soundSamples() const;
};

// Skips an ID3v2 tag, finds the frames (a header counts only where the next frame follows it or the
// file ends), and takes the info frame out of the list. False when no frame is found.
bool scanMp3(const uint8_t* bytes, size_t size, Mp3Layout* out);
