// Fuzz target for the MP3 frame scan the Windows music decoder feeds its codec from.
#include "audio/win32/mp3_frames.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Mp3Layout layout;
    const bool found = scanMp3(data, size, &layout);
    FUZZ_CHECK(found == !layout.frames.empty());
    if (!found) return 0;
    FUZZ_CHECK(layout.format.channels == 1 || layout.format.channels == 2);
    FUZZ_CHECK(layout.format.samplesPerFrame == 1152 || layout.format.samplesPerFrame == 576);
    // The delay and padding are 12-bit fields.
    FUZZ_CHECK(layout.encoderDelay >= 0 && layout.encoderDelay < 4096);
    FUZZ_CHECK(layout.encoderPadding >= 0 && layout.encoderPadding < 4096);
    FUZZ_CHECK(layout.soundSamples() >= 0 &&
               layout.soundSamples() <= int64_t(layout.frames.size()) * layout.format.samplesPerFrame);

    // The frames the codec is fed lie inside the file, in order, without overlapping, and each is a frame
    // of the same stream whose header gives the size listed.
    size_t end = 0;
    for (const Mp3Frame& frame : layout.frames) {
        FUZZ_CHECK(frame.offset >= end);
        FUZZ_CHECK(frame.size > 4 && frame.offset <= size && size_t(frame.size) <= size - frame.offset);
        Mp3FrameHeader header;
        FUZZ_CHECK(parseMp3Header(data + frame.offset, &header));
        FUZZ_CHECK(header.size == frame.size);
        FUZZ_CHECK(header.sampleRate == layout.format.sampleRate &&
                   header.channels == layout.format.channels);
        end = frame.offset + size_t(frame.size);
    }
    return 0;
}
