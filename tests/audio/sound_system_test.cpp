// The sound system on SDL's dummy driver: music loop, horn frames, channel takeover, effects, failure boxes.
#include "audio/sound_system.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "input/controls.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "platform/script.h"
#include "sound_files.h"

namespace {

// One game frame as far as sound goes: the K reading is sampled, then the sound service runs.
void frame(bool kDown) {
    // The key is advanced before readControls runs, so the horn flag handed to serviceFrame is
    // this frame's K reading.
    inputDevices.advanceKey(KEY_K, kDown);
    soundSystem.serviceFrame(readControls(inputDevices).horn);
}

// On SDL2_mixer the sound system's effect handles are the mixer's own chunks.
Mix_Chunk* chunkOf(EffectSound* effect) {
    // Tests compare these pointers with what Mix_GetChunk returns, so a handle and its chunk must
    // be the same object.
    return reinterpret_cast<Mix_Chunk*>(effect);
}

// Takes the number from the box text by matching its fixed prefix; text in any other form leaves
// code at -1 and compares as "-1".
std::string boxCode(const RecordedMessage& box) {
    int code = -1;
    std::sscanf(box.text.c_str(), "FMOD Hata! (%d)", &code);
    return std::to_string(code);
}

TEST(SoundMusic, LoopsForeverAndItsPositionWraps) {
    SoundFolder folder;
    ASSERT_TRUE(folder.writeAll(0.25, 0.1));
    soundSystem.init();
    ASSERT_TRUE(scriptMessages().empty()) << scriptMessages()[0].text;
    ASSERT_TRUE(soundSystem.musicChannel);

    // A wrap is counted only when the position drops more than 50 below the previous reading, so
    // small jitter between polls is ignored: 240 after 245 is no wrap, 10 after 240 is one.
    int wraps = 0;
    uint32_t previous = 0;
    uint32_t start = SDL_GetTicks();
    // SDL_GetTicks counts milliseconds, so music that never starts over ends the loop after five
    // seconds with fewer than three wraps instead of hanging.
    while (wraps < 3 && SDL_GetTicks() - start < 5000) {
        frame(false);
        ASSERT_TRUE(soundSystem.musicChannel) << "the music poll failed";
        EXPECT_TRUE(soundSystem.musicPlaying);
        EXPECT_LE(soundSystem.musicPosition, soundSystem.musicLength);
        if (soundSystem.musicPosition + 50 < previous) ++wraps;
        previous = soundSystem.musicPosition;
        // Polling every few milliseconds samples a quarter-second track many times per pass, so
        // each restart shows as a drop.
        SDL_Delay(5);
    }
    // Records the measured length in the test report, so a failing length check can be read
    // alongside it.
    RecordProperty("musicLength", int(soundSystem.musicLength));
    EXPECT_EQ(wraps, 3) << "the music did not start over three times within five seconds";
    // LAME pads the stream a little; the length must still be that of the short track.
    EXPECT_GE(soundSystem.musicLength, 240u);
    EXPECT_LE(soundSystem.musicLength, 400u);
    EXPECT_TRUE(scriptMessages().empty());
}

struct HornCase {
    const char* name;
    std::vector<bool> kDown;  // the K reading of each frame
    // Expected count both of started effects and of channels playing at the end.
    uint32_t horns;
};

void PrintTo(const HornCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundHorn : public ::testing::TestWithParam<HornCase> {};

// A press seen by a single frame starts two horns: one in that frame (pressed) and one in the next
// (released).
TEST_P(SoundHorn, StartsOneHornInEveryFrameKIsNotUp) {
    SoundFolder folder;
    ASSERT_TRUE(folder.writeAll(1.0, 3.0));
    soundSystem.init();
    for (bool down : GetParam().kDown) frame(down);
    EXPECT_EQ(soundSystem.effectsStarted, GetParam().horns);
    EXPECT_EQ(uint32_t(Mix_Playing(-1)), GetParam().horns);
    // Horns take free channels from 0 upward, so horn n is expected on channel n-1.
    for (int channel = 0; channel < int(GetParam().horns); ++channel) {
        EXPECT_EQ(Mix_GetChunk(channel), chunkOf(soundSystem.effects[CUE_HORN])) << "channel " << channel;
    }
    EXPECT_TRUE(scriptMessages().empty());
}

// Counts follow one horn per frame with K down plus one for the release frame: HeldFiveFrames is 5
// + 1 = 6, TwoTaps is 2 + 2 = 4, and StillHeld has no release yet, so 3.
INSTANTIATE_TEST_SUITE_P(
    KeySequences, SoundHorn,
    ::testing::Values(HornCase{"NeverPressed", {false, false, false}, 0},
                      HornCase{"OneFramePress", {true, false, false, false}, 2},
                      HornCase{"HeldFiveFrames", {true, true, true, true, true, false, false}, 6},
                      HornCase{"TwoTaps", {true, false, true, false, false}, 4},
                      HornCase{"StillHeld", {false, true, true, true}, 3}),
    [](const ::testing::TestParamInfo<HornCase>& info) { return std::string(info.param.name); });

TEST(SoundHorn, PastAllChannelsTheOldestIsTakenOverWithoutABox) {
    SoundFolder folder;
    ASSERT_TRUE(folder.writeAll(1.0, 4.0));
    soundSystem.init();
    // Eight frames more than there are channels, so the last eight horns must each take over a
    // busy channel.
    const int frames = SOUND_CHANNEL_COUNT + 8;
    for (int n = 1; n <= frames; ++n) {
        frame(true);
        ASSERT_EQ(soundSystem.effectsStarted, uint32_t(n));
        // The playing count rises by one each frame until every channel is busy, then stays at
        // SOUND_CHANNEL_COUNT because each further horn replaces one.
        ASSERT_EQ(Mix_Playing(-1), n < SOUND_CHANNEL_COUNT ? n : SOUND_CHANNEL_COUNT) << "frame " << n;
    }
    // Horns 33 to 40 replaced horns 1 to 8 on channels 0 to 7; the rest keep their first horn.
    for (int channel = 0; channel < SOUND_CHANNEL_COUNT; ++channel) {
        // Channel 2 expects horn 3 + SOUND_CHANNEL_COUNT, since the takeover reached it; channel
        // 10 still expects horn 11.
        uint32_t expected = channel < 8 ? uint32_t(channel + 1 + SOUND_CHANNEL_COUNT) : uint32_t(channel + 1);
        EXPECT_EQ(soundSystem.channelStart[channel], expected) << "channel " << channel;
    }
    EXPECT_TRUE(scriptMessages().empty());
}

struct EffectCase {
    const char* name;
    std::vector<SoundCue> plays;
    std::vector<SoundCue> chunks;  // the sound expected on channels 0, 1, ...
};

void PrintTo(const EffectCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundEffect : public ::testing::TestWithParam<EffectCase> {};

TEST_P(SoundEffect, EveryPlayStartsItsOwnSoundOnAFreeChannel) {
    SoundFolder folder;
    ASSERT_TRUE(folder.writeAll(1.0, 2.0));
    soundSystem.init();
    // A frame with K up starts no horn, so the channels hold only the cues played below.
    frame(false);
    for (SoundCue play : GetParam().plays) soundSystem.play(play);
    // Asserted first so that the channel loop below never reads past the channels that are
    // playing.
    ASSERT_EQ(Mix_Playing(-1), int(GetParam().chunks.size()));
    for (size_t channel = 0; channel < GetParam().chunks.size(); ++channel) {
        EXPECT_EQ(Mix_GetChunk(int(channel)), chunkOf(soundSystem.effects[GetParam().chunks[channel]]))
            << "channel " << channel;
    }
    EXPECT_TRUE(scriptMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Plays, SoundEffect,
    ::testing::Values(
        EffectCase{"SwishOnArrival", {CUE_SWISH}, {CUE_SWISH}},
        EffectCase{"TwoCarsOnMinesInOneFrame", {CUE_BOING, CUE_BOING}, {CUE_BOING, CUE_BOING}},
        EffectCase{"MixedWithTheHorn", {CUE_HORN, CUE_SWISH, CUE_BOING}, {CUE_HORN, CUE_SWISH, CUE_BOING}}),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

struct BrokenFileCase {
    const char* name;
    const char* file;
    bool damaged;  // true: garbage bytes; false: no file at all
    SoundResult code;
};

void PrintTo(const BrokenFileCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundBrokenFile : public ::testing::TestWithParam<BrokenFileCase> {};

TEST_P(SoundBrokenFile, ShowsOneBoxAtStartUpAndTheRestPlays) {
    const BrokenFileCase& c = GetParam();
    SoundFolder folder;
    ASSERT_TRUE(folder.writeAll(1.0, 2.0));
    std::remove(folder.path(c.file).c_str());
    // A damaged case replaces the sound with plain text bytes; a missing case leaves the path
    // empty.
    if (c.damaged) std::ofstream(folder.path(c.file), std::ios::binary) << "not a sound file at all";

    soundSystem.init();
    ASSERT_EQ(scriptMessages().size(), 1u);
    const RecordedMessage& box = scriptMessages()[0];
    EXPECT_EQ(box.caption, "Hata");
    EXPECT_EQ(box.icon, MESSAGE_ICON_WARNING);
    EXPECT_EQ(boxCode(box), std::to_string(c.code)) << box.text;
    EXPECT_EQ(box.text.back(), '\n');

    bool musicMissing = std::string(c.file) == MUSIC_PATH;
    EXPECT_EQ(soundSystem.music == nullptr, musicMissing);
    for (const SoundFile& file : SOUND_TABLE)
        EXPECT_EQ(soundSystem.effects[file.cue] == nullptr, std::string(c.file) == file.path) << file.path;
    EXPECT_EQ(Mix_PlayingMusic() != 0, !musicMissing);

    // Every sound is asked for in many frames; only the broken one stays silent, and silently.
    for (int n = 0; n < 10; ++n) {
        frame(true);
        soundSystem.play(CUE_SWISH);
        soundSystem.play(CUE_BOING);
    }
    // Each frame asks for three sounds: the held horn, swish and boing. That gives 30 in ten
    // frames, or 20 when one effect failed to load; a broken music file removes no effect.
    int expected = 10 * (c.code == SOUND_ERR_EFFECT_LOAD ? 2 : 3);
    EXPECT_EQ(soundSystem.effectsStarted, uint32_t(expected));
    EXPECT_EQ(Mix_Playing(-1), expected);
    // The broken sound is asked for thirty times, yet no further box appears after start-up.
    EXPECT_EQ(scriptMessages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SoundBrokenFile,
    ::testing::Values(
        BrokenFileCase{"MusicMissing", MUSIC_PATH, false, SOUND_ERR_MUSIC_LOAD},
        BrokenFileCase{"MusicDamaged", MUSIC_PATH, true, SOUND_ERR_MUSIC_LOAD},
        BrokenFileCase{"HornMissing", SOUND_TABLE[CUE_HORN].path, false, SOUND_ERR_EFFECT_LOAD},
        BrokenFileCase{"HornDamaged", SOUND_TABLE[CUE_HORN].path, true, SOUND_ERR_EFFECT_LOAD},
        BrokenFileCase{"SwishMissing", SOUND_TABLE[CUE_SWISH].path, false, SOUND_ERR_EFFECT_LOAD},
        BrokenFileCase{"BoingMissing", SOUND_TABLE[CUE_BOING].path, false, SOUND_ERR_EFFECT_LOAD}),
    [](const ::testing::TestParamInfo<BrokenFileCase>& info) { return std::string(info.param.name); });

}  // namespace
