// The game's real sound output over the generated sounds, written by SDL's disk driver and decoded: the
// music alone sits at its level and passes the limiter untouched; a held horn, layered every frame,
// never reaches full scale.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/soft_limiter.h"
#include "audio/sound_system.h"
#include "platform/script.h"
#include "shell/game_state.h"
#include "support/asset_folder.h"
#include "support/journal_builder.h"

namespace {

struct Level {
    double rmsDb = -200, peakDb = -200;
    float peak = 0;
    size_t samples = 0, clipped = 0;  // clipped: at or beyond the 16-bit rail
    size_t atLimit = 0;               // at the limiter's threshold, to a part in a thousand: held down by it
};

// Float stereo samples of the disk output between two byte offsets.
Level measure(const std::vector<char>& bytes, size_t from, size_t to) {
    Level level;
    from -= from % 8;  // whole stereo frames
    to = std::min(to - to % 8, bytes.size() - bytes.size() % 8);
    double energy = 0;
    for (size_t at = from; at < to; at += 4) {
        float s;
        std::memcpy(&s, &bytes[at], 4);
        energy += double(s) * s;
        level.peak = std::max(level.peak, std::fabs(s));
        level.clipped += std::fabs(s) >= 32767.0f / 32768.0f;
        level.atLimit += std::fabs(s) > 0.999f * LIMITER_THRESHOLD;
        ++level.samples;
    }
    if (level.samples == 0) return level;
    level.rmsDb = 10 * std::log10(std::max(energy / double(level.samples), 1e-20));
    level.peakDb = 20 * std::log10(std::max(double(level.peak), 1e-10));
    return level;
}

std::string describe(const Level& l) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "RMS %.1f dBFS, peak %.2f dBFS, %zu clipped and %zu at the limit of %zu samples", l.rmsDb,
                  l.peakDb, l.clipped, l.atLimit, l.samples);
    return text;
}

TEST(SoundLevels, RaceMusicAloneAndAHornHeldThreeSecondsThroughTheDiskDriver) {
    AssetFolder folder;
    if (!folder.ready()) GTEST_SKIP() << "no generated asset folder";
    const std::string output = std::filesystem::absolute("out.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);

    // 30 frames a second: three seconds of the menu, where the music plays alone (the race plays the
    // same stream), then the race, with K held for three seconds from its second second on, and a
    // second for the last horns to die away.
    constexpr uint32_t STEP_MS = 33;
    constexpr int SECOND = 30;
    JournalBuilder j(1000, STEP_MS);
    j.frames(5);
    const int musicFrom = j.frameCount();
    j.frames(3 * SECOND);
    const int musicTo = j.frameCount();
    // The race is drawn into a corner of the window, so that the frames keep up with real time on a
    // slow machine: the sound does not depend on the picture.
    j.tap(SCAN_ENTER).resizeTo(32, 24).frames(SECOND);
    const int hornFrom = j.frameCount();
    j.hold(SCAN_K).frames(3 * SECOND);
    const int hornTo = j.frameCount();
    j.lift(SCAN_K).frames(SECOND);

    // No frame starts sooner than a frame's time after the one before, so that the device hears them
    // at most as often as a player's 30 frames a second; the output's length marks where each frame
    // fell in it.
    std::vector<size_t> bytesAt(size_t(j.frameCount()) + 1, 0);
    std::vector<uint32_t> effectsAt(bytesAt.size(), 0);
    std::vector<int32_t> stateAt(bytesAt.size(), 0);
    const auto start = std::chrono::steady_clock::now();
    auto frameStart = start;
    scriptLoad(j.journal());
    scriptOnFrameStart([&](int frame) {
        std::this_thread::sleep_until(frameStart + std::chrono::milliseconds(STEP_MS));
        frameStart = std::chrono::steady_clock::now();
        std::error_code error;
        bytesAt[size_t(frame)] = size_t(std::filesystem::file_size(output, error));
        effectsAt[size_t(frame)] = soundSystem.effectsStarted;
        stateAt[size_t(frame)] = gameState;
    });
    gameMain();
    scriptOnFrameStart(nullptr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Mix_CloseAudio();  // the disk driver flushes its file

    ASSERT_TRUE(soundSystem.system);
    ASSERT_TRUE(scriptMessages().empty()) << scriptMessages()[0].text;
    ASSERT_EQ(stateAt[size_t(musicTo) - 1], MENU);
    ASSERT_EQ(stateAt[size_t(hornFrom)], RACING);
    ASSERT_EQ(stateAt[size_t(hornTo)], RACING);
    std::ifstream in(output, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // The music alone, in the menu before any effect.
    ASSERT_EQ(effectsAt[size_t(musicTo)], 0u);
    const Level music = measure(bytes, bytesAt[size_t(musicFrom)], bytesAt[size_t(musicTo)]);
    // The horn: from the first frame that sees K to the last.
    const Level horn = measure(bytes, bytesAt[size_t(hornFrom)], bytesAt[size_t(hornTo)]);
    const uint32_t horns = effectsAt[size_t(hornTo)] - effectsAt[size_t(hornFrom)];
    const double hornSeconds = double(horn.samples) / (2 * 44100.0);
    std::printf(
        "music alone: %s\nK held 3 s: %s, %u horns started in %.2f s of sound\n"
        "session: %d frames in %.1f s\n",
        describe(music).c_str(), describe(horn).c_str(), horns, hornSeconds, j.frameCount(), seconds);
    RecordProperty("music", describe(music));
    RecordProperty("horn", describe(horn));

    // Three seconds of stereo at 44.1 kHz in each window, less what a slow frame may cost.
    ASSERT_GT(music.samples, size_t(3 * 44100 * 2 * 9 / 10));
    ASSERT_GT(horn.samples, size_t(3 * 44100 * 2 * 9 / 10));
    EXPECT_NEAR(music.rmsDb, -18.0, 1.5);
    EXPECT_LT(music.peakDb, -1.0);
    // Below the limiter's threshold the music went out exactly as the mixer made it.
    EXPECT_LT(music.peak, LIMITER_THRESHOLD);
    EXPECT_EQ(music.clipped, 0u);

    EXPECT_GT(horns, 30u) << "K held: a horn started on most frames";
    EXPECT_GT(horn.rmsDb, music.rmsDb + 3) << "the horns are heard over the music";
    EXPECT_EQ(horn.clipped, 0u);
    EXPECT_LE(horn.peak, LIMITER_THRESHOLD);
}

}  // namespace
