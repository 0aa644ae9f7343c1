// The music keys in a running game: mute and the volume steps, what they store and put into force,
// their notice on screen for two seconds, the ends of the scale, and the name entry they leave alone.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "audio/sound_system.h"
#include "screens/notice.h"
#include "screens/pointer_path.h"
#include "screens/screen_run.h"
#include "shell/settings.h"

namespace {
constexpr int SCAN_M = 50;
constexpr int SCAN_MINUS = 12;
constexpr int SCAN_EQUALS = 13;
constexpr int SCAN_PAD_MINUS = 74;
constexpr int SCAN_PAD_PLUS = 78;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Into the pause screen, whose background outside the panel never changes.
void toPauseScreen(JournalBuilder& j) {
    j.frames(1).tap(SCAN_ENTER).frames(2).tap(SCAN_ESCAPE).frames(1);
}
}  // namespace

TEST(SettingsKeys, MuteAndVolumeStepsAreStoredHeardAndNoticed) {
    JournalBuilder j(1000, 100);
    toPauseScreen(j);
    struct Press {
        int scan;
        const char* notice;
        int32_t volume;
        bool muted;
    };
    const Press presses[] = {
        {SCAN_M, "Music off", 10, true},
        {SCAN_M, "Music volume 10/10", 10, false},
        {SCAN_MINUS, "Music volume 9/10", 9, false},
        {SCAN_PAD_MINUS, "Music volume 8/10", 8, false},
        {SCAN_M, "Music off", 8, true},
        {SCAN_EQUALS, "Music volume 9/10", 9, false},
        {SCAN_PAD_PLUS, "Music volume 10/10", 10, false},
    };
    std::vector<int> keyFrames;
    for (const Press& p : presses) {
        j.hold(p.scan).frames(1);
        keyFrames.push_back(j.frameCount() - 1);
        j.lift(p.scan).frames(2);
    }
    j.frames(1);
    struct Seen {
        std::string notice;
        int32_t volume;
        bool muted;
        int mixerMusicVolume;
    };
    std::map<int, Seen> seen;  // as the frame after each key press began
    runScreens(j, {}, [&](int frame) {
        seen[frame] = {notice.text, settings.musicVolume, settings.musicMuted, Mix_VolumeMusic(-1)};
    });
    ASSERT_TRUE(soundSystem.system) << "no audio device, not even the dummy one";
    for (size_t i = 0; i < std::size(presses); ++i) {
        const Seen& s = seen[keyFrames[i] + 1];
        EXPECT_EQ(s.notice, presses[i].notice) << "press " << i;
        EXPECT_EQ(s.volume, presses[i].volume) << "press " << i;
        EXPECT_EQ(s.muted, presses[i].muted) << "press " << i;
        EXPECT_EQ(s.mixerMusicVolume, presses[i].muted ? 0 : MIX_MAX_VOLUME * presses[i].volume / 10)
            << "press " << i;
    }
    EXPECT_EQ(readText(settingsPath()),
              "window = fullscreen\nmusic_volume = 10\neffects_volume = 10\nmusic_muted = no\n");
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);  // the effects keep their own volume
}

TEST(SettingsKeys, VolumeStopsAtBothEndsOfTheScale) {
    JournalBuilder j;
    for (int i = 0; i < 12; ++i) j.tap(SCAN_MINUS);
    const int bottom = j.frameCount();
    for (int i = 0; i < 12; ++i) j.tap(SCAN_PAD_PLUS);
    j.frames(1);
    int32_t atBottom = -1;
    std::string noticeAtBottom;
    runScreens(j, {}, [&](int frame) {
        if (frame != bottom) return;
        atBottom = settings.musicVolume;
        noticeAtBottom = notice.text;
    });
    EXPECT_EQ(atBottom, 0);
    EXPECT_EQ(noticeAtBottom, "Music volume 0/10");
    EXPECT_EQ(settings.musicVolume, 10);
    EXPECT_EQ(std::string(notice.text), "Music volume 10/10");
}

TEST(SettingsKeys, NoticeShowsForTwoSecondsInTheCornerNoHudLineUses) {
    JournalBuilder j(1000, 100);
    toPauseScreen(j);
    j.hold(SCAN_M).frames(1);
    const int keyFrame = j.frameCount() - 1;
    j.lift(SCAN_M).frames(25);
    const int later = j.frameCount() - 1;
    const int lastShown = keyFrame + 19, gone = keyFrame + 20;  // 2000 ms at 100 ms a frame
    ScreenRun r = runScreens(j, {keyFrame, lastShown, gone, later});
    ASSERT_EQ(r.pictures.size(), 4u);
    const Picture& with = r.pictures[keyFrame];
    const Picture& without = r.pictures[later];
    // The strip darkens what lies behind to 40 %; the text ("Music off", a white bar in the test font)
    // sits on it from x 15, its glyphs' lower edge at y 748.
    const Rgb behind = pixelAt(without, 11, 740);
    for (int f : {keyFrame, lastShown}) {
        const Rgb strip = pixelAt(r.pictures[f], 11, 740);
        EXPECT_NEAR(strip.r, behind.r * 0.4, 2.0) << "frame " << f;
        EXPECT_NEAR(strip.g, behind.g * 0.4, 2.0) << "frame " << f;
        EXPECT_NEAR(strip.b, behind.b * 0.4, 2.0) << "frame " << f;
        EXPECT_EQ(pixelAt(r.pictures[f], 20, 740), WHITE) << "frame " << f;
        EXPECT_EQ(pixelAt(r.pictures[f], 100, 740), WHITE) << "frame " << f;
    }
    EXPECT_EQ(pixelAt(r.pictures[gone], 11, 740), behind);
    EXPECT_NE(pixelAt(without, 20, 740), WHITE);
    // Nothing else on the screen changed.
    size_t changed = 0, changedOutside = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x)
            if (pixelAt(with, x, y) != pixelAt(without, x, y)) {
                ++changed;
                if (x > 140 || y < 720) ++changedOutside;
            }
    EXPECT_GT(changed, 1000u);
    EXPECT_EQ(changedOutside, 0u);
}

TEST(SettingsKeys, NameEntryTypesTheKeysInsteadOfObeyingThem) {
    JournalBuilder j;
    PointerPath pointer(j);
    j.tap(SCAN_ENTER).frames(2).tap(SCAN_ESCAPE).frames(1);
    pointer.clickAt(500, 350);  // "Back Menu": no one has scored, so the name entry follows
    j.frames(2);
    const int entering = j.frameCount();
    j.tap(SCAN_M).tap(SCAN_MINUS).tap(SCAN_PAD_PLUS).frames(1);
    ScreenRun r = runScreens(j, {});
    EXPECT_EQ(r.statesBeforeFrame[size_t(entering)], NAME_ENTRY);
    EXPECT_EQ(r.statesBeforeFrame.back(), NAME_ENTRY);
    EXPECT_FALSE(settings.musicMuted);
    EXPECT_EQ(settings.musicVolume, 10);
    EXPECT_FALSE(notice.shown);
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
}

// One line the game cannot use costs only that line: one message naming it, the other lines in force,
// and the file untouched until the player changes a setting.
TEST(SettingsKeys, ABadLineIsSkippedWithOneMessageAndTheRestOfTheFileHolds) {
    std::filesystem::create_directories(std::filesystem::path(settingsPath()).parent_path());
    const std::string file = "# mine\nmusic_volume = loud\nwindow = window\neffects_volume = 4\n";
    std::ofstream(settingsPath(), std::ios::binary) << file;
    JournalBuilder j;
    j.frames(3);
    testing::internal::CaptureStderr();
    runScreens(j, {});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(settingsPath()), std::string::npos) << said;
    EXPECT_NE(said.find("line 2"), std::string::npos) << said;
    EXPECT_FALSE(platformIsFullScreen());  // the file's good "window" line holds
    EXPECT_EQ(settings.musicVolume, 10);
    EXPECT_EQ(settings.effectsVolume, 4);
    EXPECT_EQ(readText(settingsPath()), file);
}

// The player's next change writes the file with every other line as it was: comments, unknown keys and
// the good values stay, and the bad line takes the new value.
TEST(SettingsKeys, AChangeAfterABadLineKeepsEveryOtherLine) {
    std::filesystem::create_directories(std::filesystem::path(settingsPath()).parent_path());
    std::ofstream(settingsPath(), std::ios::binary)
        << "# mine\r\ncolour = blue\nmusic_volume = loud\neffects_volume=3\n";
    JournalBuilder j;
    j.frames(1).tap(SCAN_MINUS).frames(1);
    runScreens(j, {});
    EXPECT_EQ(readText(settingsPath()),
              "# mine\r\ncolour = blue\nmusic_volume = 9\neffects_volume=3\nwindow = fullscreen\nmusic_muted "
              "= no\n");
}
