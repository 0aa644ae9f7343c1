// MP3 frames to PCM through msacm32: the frames are found by our own header scan and fed in order.
#include "audio/win32/music_decoder.h"

// windows.h first, and each multimedia header needs the one before it.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>
// clang-format on

#include <algorithm>
#include <new>

#include "platform/whole_file.h"

namespace {

constexpr size_t FRAMES_PER_FEED = 8;
constexpr DWORD MPEG_CODEC_DELAY = 1393;  // the value the codec documentation asks for when unsure

HACMSTREAM handleOf(void* stream) {
    return static_cast<HACMSTREAM>(stream);
}

}  // namespace

bool isLoopSound(int64_t decoded, const Mp3Layout& layout) {
    int64_t pass = int64_t(layout.frames.size()) * layout.format.samplesPerFrame;
    if (decoded < MP3_DECODER_DELAY || pass <= 0) return false;
    int64_t inPass = (decoded - MP3_DECODER_DELAY) % pass;
    return inPass >= layout.encoderDelay && inPass < pass - layout.encoderPadding;
}

bool MusicDecoder::open(const char* path, int rate) {
    // The game's one file reader: a plain file within the cap, or nothing.
    if (readWholeFile(path, &file) != WHOLE_FILE_OK) return false;
    // The frame list of a file near the cap is large; memory running out is this file's failure.
    try {
        if (!scanMp3(file.data(), file.size(), &layout)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (layout.format.sampleRate != rate || layout.soundSamples() <= 0) return false;

    const Mp3FrameHeader& f = layout.format;
    MPEGLAYER3WAVEFORMAT mp3 = {};
    mp3.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    mp3.wfx.nChannels = WORD(f.channels);
    mp3.wfx.nSamplesPerSec = DWORD(f.sampleRate);
    mp3.wfx.nAvgBytesPerSec = DWORD(f.bitrate * 1000 / 8);
    mp3.wfx.nBlockAlign = 1;
    mp3.wfx.wBitsPerSample = 0;
    mp3.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    mp3.wID = MPEGLAYER3_ID_MPEG;
    mp3.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
    mp3.nBlockSize = WORD(f.size);
    mp3.nFramesPerBlock = 1;
    mp3.nCodecDelay = MPEG_CODEC_DELAY;

    WAVEFORMATEX pcm = {};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = WORD(f.channels);
    pcm.nSamplesPerSec = DWORD(f.sampleRate);
    pcm.wBitsPerSample = 16;
    pcm.nBlockAlign = WORD(2 * f.channels);
    pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;

    HACMSTREAM acm = nullptr;
    if (acmStreamOpen(&acm, nullptr, &mp3.wfx, &pcm, nullptr, 0, 0, 0) != MMSYSERR_NOERROR) return false;
    stream = acm;
    return true;
}

bool MusicDecoder::decodeMore() {
    // Feed the next frames, round and round: the last frame's output flows into the first's.
    for (size_t n = 0; n < FRAMES_PER_FEED; ++n) {
        const Mp3Frame& frame = layout.frames[nextFrame];
        input.insert(input.end(), file.begin() + ptrdiff_t(frame.offset),
                     file.begin() + ptrdiff_t(frame.offset) + frame.size);
        nextFrame = (nextFrame + 1) % layout.frames.size();
    }
    DWORD outSize = 0;
    if (acmStreamSize(handleOf(stream), DWORD(input.size()), &outSize, ACM_STREAMSIZEF_SOURCE) != 0 ||
        outSize == 0)
        outSize = DWORD(FRAMES_PER_FEED * 2 * size_t(layout.format.samplesPerFrame) * 2 * 2);
    output.resize(outSize);

    ACMSTREAMHEADER header = {};
    header.cbStruct = sizeof header;
    header.pbSrc = input.data();
    header.cbSrcLength = DWORD(input.size());
    header.pbDst = output.data();
    header.cbDstLength = DWORD(output.size());
    if (acmStreamPrepareHeader(handleOf(stream), &header, 0) != MMSYSERR_NOERROR) return false;
    MMRESULT converted = acmStreamConvert(handleOf(stream), &header, ACM_STREAMCONVERTF_BLOCKALIGN);
    DWORD used = header.cbSrcLengthUsed;
    DWORD made = header.cbDstLengthUsed;
    acmStreamUnprepareHeader(handleOf(stream), &header, 0);
    if (converted != MMSYSERR_NOERROR) return false;
    input.erase(input.begin(), input.begin() + ptrdiff_t(used < input.size() ? used : input.size()));

    // Keep only the sound, as stereo.
    const int channels = layout.format.channels;
    const int16_t* samples = reinterpret_cast<const int16_t*>(output.data());
    size_t frames = made / (2u * unsigned(channels));
    if (readyAt > 0) {
        ready.erase(ready.begin(), ready.begin() + ptrdiff_t(readyAt));
        readyAt = 0;
    }
    for (size_t i = 0; i < frames; ++i, ++decoded) {
        if (!isLoopSound(decoded, layout)) continue;
        int16_t left = samples[i * size_t(channels)];
        ready.push_back(left);
        ready.push_back(channels == 2 ? samples[i * 2 + 1] : left);
    }
    return true;
}

bool MusicDecoder::read(int16_t* out, size_t frames) {
    if (!stream) return false;
    // A codec that takes whole passes of the file without giving a sample has failed.
    int stalls = 0;
    while (ready.size() - readyAt < frames * 2) {
        size_t before = ready.size() - readyAt;
        if (!decodeMore()) return false;
        if (ready.size() - readyAt == before && ++stalls > int(layout.frames.size()) + 16) return false;
    }
    std::copy(ready.begin() + ptrdiff_t(readyAt), ready.begin() + ptrdiff_t(readyAt + frames * 2), out);
    readyAt += frames * 2;
    return true;
}
