// Fuzz target for the Windows effects' reader: file bytes to samples, then to the mixer's stereo at 44.1 kHz.
#include <algorithm>
#include <vector>

#include "audio/sound_system.h"
#include "audio/win32/wav_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WavSound sound;
    if (!readWav(data, size, &sound)) return 0;
    FUZZ_CHECK(sound.channels == 1 || sound.channels == 2);
    FUZZ_CHECK(sound.sampleRate >= 1000 && sound.sampleRate <= 192000);
    FUZZ_CHECK(sound.samples.size() % size_t(sound.channels) == 0);
    const size_t frames = sound.samples.size() / size_t(sound.channels);
    FUZZ_CHECK(frames <= size_t(sound.sampleRate) * EFFECT_MAX_SECONDS);
    // Every sample came from the file: at least a byte each.
    FUZZ_CHECK(sound.samples.size() <= size);

    const std::vector<int16_t> stereo = toStereo(sound, SOUND_FREQUENCY);
    if (frames == 0) {
        FUZZ_CHECK(stereo.empty());
        return 0;
    }
    // Every input frame has its place at the new rate: the output is the input's length, rounded up.
    const uint64_t expected =
        (uint64_t(frames) * SOUND_FREQUENCY + uint64_t(sound.sampleRate) - 1) / uint64_t(sound.sampleRate);
    FUZZ_CHECK(stereo.size() == expected * 2);
    FUZZ_CHECK(stereo.size() <= size_t(SOUND_FREQUENCY) * EFFECT_MAX_SECONDS * 2);

    // Interpolation never leaves the range of its side's input, and mono sounds alike on both sides.
    for (int side = 0; side < 2; ++side) {
        const int source = sound.channels == 2 ? side : 0;
        int16_t low = INT16_MAX, high = INT16_MIN;
        for (size_t i = size_t(source); i < sound.samples.size(); i += size_t(sound.channels)) {
            low = std::min(low, sound.samples[i]);
            high = std::max(high, sound.samples[i]);
        }
        for (size_t i = size_t(side); i < stereo.size(); i += 2)
            FUZZ_CHECK(stereo[i] >= low && stereo[i] <= high);
    }
    if (sound.channels == 1)
        for (size_t i = 0; i < stereo.size(); i += 2) FUZZ_CHECK(stereo[i] == stereo[i + 1]);
    // At the mixer's own rate a stereo sound passes unchanged, a mono one is doubled.
    if (sound.sampleRate == SOUND_FREQUENCY) {
        for (size_t i = 0; i < frames; ++i)
            for (int side = 0; side < 2; ++side)
                FUZZ_CHECK(
                    stereo[2 * i + size_t(side)] ==
                    sound.samples[i * size_t(sound.channels) + (sound.channels == 2 ? size_t(side) : 0)]);
    }
    return 0;
}
