// What the sound system really makes, heard through SDL's disk driver: each sound gives non-silent samples.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "audio/sound_system.h"
#include "input/controls.h"
#include "input/input_devices.h"
#include "platform/script.h"
#include "sound_files.h"

namespace {

enum LoudSound { LOUD_NONE, LOUD_MUSIC, LOUD_HORN, LOUD_SWISH, LOUD_BOING };

struct OutputCase {
    const char* name;
    LoudSound loud;  // the one sound written as a tone; every other file is digital silence
    bool expectSound;
};

void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.name;
}

// The largest sample magnitude in the disk driver's output, in 16-bit steps (the mixer's samples are
// floats in host order, full scale 1.0).
int peakOf(const std::string& path, size_t* samples) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    *samples = bytes.size() / sizeof(float);
    float peak = 0;
    for (size_t i = 0; i + sizeof(float) <= bytes.size(); i += sizeof(float)) {
        float s;
        std::memcpy(&s, &bytes[i], sizeof s);
        peak = std::max(peak, std::fabs(s));
    }
    return int(std::lround(peak * 32768.0f));
}

size_t writtenBytes(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? size_t(info.st_size) : 0;
}

class SoundOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(SoundOutput, TheLoudSoundReachesTheDevice) {
    const OutputCase& c = GetParam();
    SoundFolder folder;
    double level[5] = {0, 0, 0, 0, 0};
    level[c.loud] = 0.5;
    ASSERT_TRUE(writeMp3(folder.path(MUSIC_PATH), 1.0, level[LOUD_MUSIC]));
    ASSERT_TRUE(writeWav(folder.path(SOUND_TABLE[CUE_HORN].path), 0.3, level[LOUD_HORN]));
    ASSERT_TRUE(writeWav(folder.path(SOUND_TABLE[CUE_SWISH].path), 0.3, level[LOUD_SWISH]));
    ASSERT_TRUE(writeWav(folder.path(SOUND_TABLE[CUE_BOING].path), 0.3, level[LOUD_BOING]));
    std::string output = folder.path("out.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);

    soundSystem.init();
    ASSERT_TRUE(soundSystem.system);
    ASSERT_TRUE(scriptMessages().empty()) << scriptMessages()[0].text;

    // One frame with K pressed and both race effects, then quiet frames until the device has taken half a
    // second of sound. The disk driver's thread keeps real time only when it gets a core: on a busy
    // machine that half second takes longer, so the wait is for the samples, within a generous limit.
    inputDevices.advanceKey(KEY_K, true);
    soundSystem.serviceFrame(readControls(inputDevices).horn);
    soundSystem.play(CUE_SWISH);
    soundSystem.play(CUE_BOING);
    const size_t halfSecond = 44100 * sizeof(float);
    uint32_t start = SDL_GetTicks();
    while (SDL_GetTicks() - start < 500 ||
           (writtenBytes(output) < halfSecond && SDL_GetTicks() - start < 20000)) {
        inputDevices.advanceKey(KEY_K, false);
        soundSystem.serviceFrame(readControls(inputDevices).horn);
        SDL_Delay(10);
    }

    size_t samples = 0;
    int peak = peakOf(output, &samples);
    RecordProperty("peak", peak);
    RecordProperty("samples", int(samples));
    // Stereo at 44100 Hz: half a second is 44100 samples; the device must have been fed.
    EXPECT_GT(samples, 20000u);
    if (c.expectSound) {
        EXPECT_GT(peak, 4000) << "over " << samples << " samples";
    } else {
        EXPECT_LT(peak, 64) << "over " << samples << " samples";
    }
    EXPECT_TRUE(scriptMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, SoundOutput,
    ::testing::Values(OutputCase{"AllSilentFiles", LOUD_NONE, false}, OutputCase{"Music", LOUD_MUSIC, true},
                      OutputCase{"Horn", LOUD_HORN, true}, OutputCase{"Swish", LOUD_SWISH, true},
                      OutputCase{"Boing", LOUD_BOING, true}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

}  // namespace
