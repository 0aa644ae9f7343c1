// Windows sound logic that needs no device: the music decoder's file, the loop trim and the mixer's
// voices. The WAV reader and the MP3 frame scan are tested with the Linux audio tests and here alike
// (tests/audio/sound_file_readers_test.cpp).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/win32/mp3_frames.h"
#include "audio/win32/music_decoder.h"
#include "audio/win32/voice_mixer.h"
#include "platform/whole_file.h"

namespace {

// Writes `bytes` of MPEG-1 layer III frames (44.1 kHz stereo, 128 kbit/s) to `path`.
bool writeFrames(const char* path, uint64_t bytes) {
    std::vector<uint8_t> frame(417, 0x11);
    frame[0] = 0xFF, frame[1] = 0xFB, frame[2] = 0x90, frame[3] = 0x00;
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    bool written = true;
    for (uint64_t n = 0; n < bytes / frame.size() && written; ++n)
        written = std::fwrite(frame.data(), 1, frame.size(), out) == frame.size();
    return std::fclose(out) == 0 && written;
}

// The music goes through the reader every other file goes through: a plain file within the cap.
TEST(MusicDecoder, OpensOnlyAPlainFileWithinTheCap) {
    struct Case {
        const char* name;
        uint64_t bytes;  // of frames; 0 makes a folder of that name
        bool opens;
    };
    const Case cases[] = {
        {"a second of frames", 44100 / 1152 * 417, true},
        {"frames past the cap", WHOLE_FILE_MAX_BYTES + 4096, false},
        {"a folder", 0, false},
    };
    char folder[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof folder, folder), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string(folder) + "zarvola-music-test.mp3";
        DeleteFileA(path.c_str());
        RemoveDirectoryA(path.c_str());
        if (c.bytes) {
            ASSERT_TRUE(writeFrames(path.c_str(), c.bytes));
        } else {
            ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
        }
        MusicDecoder decoder;
        EXPECT_EQ(decoder.open(path.c_str(), 44100), c.opens);
        if (c.opens) {
            EXPECT_EQ(decoder.lengthSamples(), int64_t(44100 / 1152 * 1152));
        }
        DeleteFileA(path.c_str());
        RemoveDirectoryA(path.c_str());
    }
}

TEST(Mp3Loop, EveryPassKeepsTheSoundAndDropsDelayAndPadding) {
    Mp3Layout layout;
    layout.format.samplesPerFrame = 1152;
    layout.frames.assign(3, Mp3Frame{0, 417});
    layout.encoderDelay = 576;
    layout.encoderPadding = 100;
    const int64_t pass = 3 * 1152;
    // Kept samples come in runs, one per pass, each exactly the sound's length.
    std::vector<std::pair<int64_t, int64_t>> runs;  // first decoded index, length
    for (int64_t s = 0; s < MP3_DECODER_DELAY + 3 * pass; ++s) {
        if (!isLoopSound(s, layout)) continue;
        if (!runs.empty() && runs.back().first + runs.back().second == s) {
            ++runs.back().second;
        } else {
            runs.push_back({s, 1});
        }
    }
    ASSERT_EQ(runs.size(), 3u);
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].first, MP3_DECODER_DELAY + 576 + int64_t(i) * pass) << "pass " << i;
        EXPECT_EQ(runs[i].second, layout.soundSamples()) << "pass " << i;
    }
}

EffectSound effect(size_t frames, int16_t level) {
    EffectSound e;
    e.samples.assign(frames * 2, level);
    return e;
}

TEST(VoiceMixer, FreeVoicesFirstThenTheOldestIsTakenOver) {
    VoiceMixer mixer;
    EffectSound shortSound = effect(10, 100);
    EffectSound longSound = effect(100000, 100);
    uint32_t order = 0;
    for (int n = 0; n < SOUND_CHANNEL_COUNT; ++n) {
        int voice = mixer.chooseVoice();
        ASSERT_EQ(voice, n);
        mixer.start(voice, n == 5 ? &shortSound : &longSound, ++order);
    }
    // All busy: voice 0 holds the first start.
    EXPECT_EQ(mixer.chooseVoice(), 0);
    // The short sound on voice 5 ends within one block and frees it.
    std::vector<int16_t> out(64 * 2);
    mixer.mix(nullptr, out.data(), 64);
    EXPECT_FALSE(mixer.busy(5));
    EXPECT_EQ(mixer.chooseVoice(), 5);
    mixer.start(5, &longSound, ++order);
    // Voice 5 is now the newest; the takeovers go 0, 1, 2 in their start order.
    for (int expected : {0, 1, 2}) {
        int voice = mixer.chooseVoice();
        EXPECT_EQ(voice, expected);
        mixer.start(voice, &shortSound, ++order);
    }
    EXPECT_EQ(mixer.chooseVoice(), 3);
    EXPECT_EQ(mixer.playing(0), &shortSound);
    EXPECT_EQ(mixer.playing(5), &longSound);
}

TEST(VoiceMixer, SumsMusicAndVoicesAndFreesAVoiceMidBlock) {
    VoiceMixer mixer;
    EffectSound a = effect(3, 1000);
    EffectSound b = effect(6, -300);
    mixer.start(mixer.chooseVoice(), &a, 1);
    mixer.start(mixer.chooseVoice(), &b, 2);
    std::vector<int16_t> music(8 * 2, 50);
    std::vector<int16_t> out(8 * 2);
    mixer.mix(music.data(), out.data(), 8);
    std::vector<int16_t> expected = {750,  750,  750,  750,  750, 750, -250, -250,
                                     -250, -250, -250, -250, 50,  50,  50,   50};
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(mixer.busy(0));
    EXPECT_FALSE(mixer.busy(1));
}

TEST(VoiceMixer, MusicAloneComesOutBitForBit) {
    VoiceMixer mixer;
    std::vector<int16_t> music;
    for (int i = 0; i < 2000; ++i) music.push_back(int16_t((i * 37) % 40000 - 20000));
    std::vector<int16_t> out(music.size());
    mixer.mix(music.data(), out.data(), music.size() / 2);
    EXPECT_EQ(out, music);
}

TEST(VoiceMixer, ThirtyTwoLoudHornsBendBelowFullScaleInOrder) {
    // Every voice at 0.6 of full scale sums to about 19 times full scale: the limiter holds the output at
    // its threshold, and a louder sum never comes out quieter.
    VoiceMixer mixer;
    EffectSound ramp;
    for (int i = 0; i < 200; ++i) {
        int16_t v = int16_t(i * 100);
        ramp.samples.push_back(v);
        ramp.samples.push_back(int16_t(-v));
    }
    for (int n = 0; n < SOUND_CHANNEL_COUNT; ++n) mixer.start(n, &ramp, uint32_t(n + 1));
    std::vector<int16_t> out(200 * 2);
    mixer.mix(nullptr, out.data(), 200);
    int previous = -1;
    for (int i = 0; i < 200; ++i) {
        int left = out[2 * i];
        EXPECT_EQ(out[2 * i + 1], -left) << "frame " << i;
        EXPECT_GE(left, previous) << "frame " << i;
        previous = left;
    }
    // A sum of 32 x 100 (about 0.1 of full scale) passes unchanged; the loudest sits at the threshold.
    EXPECT_EQ(out[2], 3200);
    const int threshold = int(LIMITER_THRESHOLD * 32768.0f);
    EXPECT_LE(out[2 * 199], threshold);
    EXPECT_GE(out[2 * 199], threshold - 2);
}

}  // namespace
