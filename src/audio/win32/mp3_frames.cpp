// Finds MP3 frames by their headers and reads the delay and padding from the encoder's info frame.
#include "audio/win32/mp3_frames.h"

#include <cstring>

namespace {

const int BITRATES_MPEG1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
const int BITRATES_MPEG2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
const int RATES_MPEG1[3] = {44100, 48000, 32000};

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The length of an ID3v2 tag at the start of the file, or 0.
size_t id3Length(const uint8_t* bytes, size_t size) {
    if (size < 10 || std::memcmp(bytes, "ID3", 3) != 0) return 0;
    // Four 7-bit bytes of length, then a footer of 10 more bytes when flag 0x10 is set.
    size_t body = (size_t(bytes[6] & 0x7F) << 21) | (size_t(bytes[7] & 0x7F) << 14) |
                  (size_t(bytes[8] & 0x7F) << 7) | size_t(bytes[9] & 0x7F);
    size_t total = 10 + body + ((bytes[5] & 0x10) ? 10 : 0);
    return total <= size ? total : size;
}

bool sameStream(const Mp3FrameHeader& a, const Mp3FrameHeader& b) {
    return a.sampleRate == b.sampleRate && a.channels == b.channels;
}

// Reads the Xing/Info tag in a frame; true when the frame is an info frame rather than sound.
bool readInfoFrame(const uint8_t* frame, const Mp3FrameHeader& header, Mp3Layout* out) {
    bool mpeg1 = header.samplesPerFrame == 1152;
    int sideInfo = mpeg1 ? (header.channels == 2 ? 32 : 17) : (header.channels == 2 ? 17 : 9);
    int at = 4 + (header.crc ? 2 : 0) + sideInfo;
    if (at + 8 > header.size) return false;
    const uint8_t* tag = frame + at;
    if (std::memcmp(tag, "Xing", 4) != 0 && std::memcmp(tag, "Info", 4) != 0) return false;
    uint32_t flags = be32(tag + 4);
    int lame = at + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) +
               ((flags & 8) ? 4 : 0);
    // The encoder's extension: 21 bytes in, 12 bits of delay and 12 of padding.
    if (lame + 24 <= header.size) {
        const uint8_t* ext = frame + lame;
        out->encoderDelay = (ext[21] << 4) | (ext[22] >> 4);
        out->encoderPadding = ((ext[22] & 0x0F) << 8) | ext[23];
    }
    return true;
}

}  // namespace

bool parseMp3Header(const uint8_t* p, Mp3FrameHeader* out) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    int version = (p[1] >> 3) & 3;  // 0: MPEG-2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
    int layer = (p[1] >> 1) & 3;    // 1: layer III
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    bool mpeg1 = version == 3;
    Mp3FrameHeader h;
    h.bitrate = mpeg1 ? BITRATES_MPEG1[bitrateIndex] : BITRATES_MPEG2[bitrateIndex];
    h.sampleRate = RATES_MPEG1[rateIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
    h.channels = (p[3] >> 6) == 3 ? 1 : 2;
    h.samplesPerFrame = mpeg1 ? 1152 : 576;
    h.crc = (p[1] & 1) == 0;
    int padding = (p[2] >> 1) & 1;
    h.size = (mpeg1 ? 144000 : 72000) * h.bitrate / h.sampleRate + padding;
    *out = h;
    return true;
}

int64_t Mp3Layout::soundSamples() const {
    int64_t all = int64_t(frames.size()) * format.samplesPerFrame - encoderDelay - encoderPadding;
    return all > 0 ? all : 0;
}

bool scanMp3(const uint8_t* bytes, size_t size, Mp3Layout* out) {
    *out = Mp3Layout();
    size_t at = id3Length(bytes, size);
    bool first = true;
    while (at + 4 <= size) {
        Mp3FrameHeader header;
        bool found = parseMp3Header(bytes + at, &header) && size_t(header.size) <= size - at;
        if (found) {
            // A frame must be followed by another like it, or by the end of the file (or its ID3v1 tag).
            size_t next = at + size_t(header.size);
            Mp3FrameHeader following;
            bool ends = next + 4 > size || std::memcmp(bytes + next, "TAG", 3) == 0;
            found = ends || (parseMp3Header(bytes + next, &following) && sameStream(header, following));
        }
        if (!found) {
            ++at;
            continue;
        }
        if (first) {
            first = false;
            out->format = header;
            if (readInfoFrame(bytes + at, header, out)) {
                at += size_t(header.size);
                continue;
            }
        }
        if (sameStream(header, out->format)) out->frames.push_back(Mp3Frame{at, header.size});
        at += size_t(header.size);
    }
    return !out->frames.empty();
}
