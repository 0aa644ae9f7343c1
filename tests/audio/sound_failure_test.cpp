// Failure paths of the sound system: no device, the failure box's text, the old-library warning.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "audio/sound_system.h"
#include "input/controls.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "platform/script.h"
#include "sound_files.h"

namespace {

// One way the audio device fails to start, with the code the box must show.
struct NoDeviceCase {
    const char* name;
    const char* driver;
    // The disk driver's output is set to a path whose folder does not exist.
    bool unwritableDiskFile;  // the disk driver's output cannot be created, so its device will not open
    SoundResult code;
};

// Lets gtest print the case by name in failure output.
void PrintTo(const NoDeviceCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundNoDevice : public ::testing::TestWithParam<NoDeviceCase> {};

TEST_P(SoundNoDevice, ShowsOneBoxThenStaysSilentAndQuiet) {
    const NoDeviceCase& c = GetParam();
    SoundFolder folder;
    ASSERT_TRUE(folder.writeAll(1.0, 1.0));
    // Set before init, so SDL picks up this driver when the sound system starts audio.
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    if (c.unwritableDiskFile) setenv("SDL_DISKAUDIOFILE", folder.path("no/such/folder/out.raw").c_str(), 1);

    soundSystem.init();
    ASSERT_EQ(scriptMessages().size(), 1u);
    EXPECT_EQ(scriptMessages()[0].caption, "Hata");
    int code = -1;
    // If the text does not match the pattern, code stays -1 and the comparison fails with the text
    // printed.
    std::sscanf(scriptMessages()[0].text.c_str(), "FMOD Hata! (%d)", &code);
    EXPECT_EQ(code, c.code) << scriptMessages()[0].text;
    EXPECT_FALSE(soundSystem.system);

    // A second of frames with K held and every effect asked for: the game runs on, silent, with no more
    // boxes.
    for (int n = 0; n < 60; ++n) {
        // K held gives a horn request through the controls, so every per-frame path is exercised
        // while the system is down.
        inputDevices.advanceKey(KEY_K, true);
        soundSystem.serviceFrame(readControls(inputDevices).horn);
        soundSystem.play(CUE_SWISH);
        soundSystem.play(CUE_BOING);
    }
    EXPECT_EQ(soundSystem.effectsStarted, 0u);
    // Mix_Playing(-1) counts playing channels across all channels.
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Still one box after 60 frames, so the failed system shows no further messages.
    EXPECT_EQ(scriptMessages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, SoundNoDevice,
    ::testing::Values(NoDeviceCase{"NoAudioDriver", "zarvola-no-such-driver", false, SOUND_ERR_AUDIO_START},
                      NoDeviceCase{"DeviceWillNotOpen", "disk", true, SOUND_ERR_DEVICE}),
    [](const ::testing::TestParamInfo<NoDeviceCase>& info) { return std::string(info.param.name); });

struct BoxCase {
    const char* name;
    int32_t code;
    const char* mixerError;  // what SDL holds as its last error when the box is made
    bool windowExists;
    const char* text;  // the expected box text; null: no box
};

void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundCheckResult : public ::testing::TestWithParam<BoxCase> {};

TEST_P(SoundCheckResult, FormatsTheCodeWithTheMixerTextOrOurs) {
    const BoxCase& c = GetParam();
    glWindow.hasWindow = c.windowExists;
    // An empty mixerError means SDL holds no last error, so the sound system must fall back to its
    // own sentence.
    if (c.mixerError[0]) {
        // Passing the text through "%s" keeps its percent signs literal for the PercentInMixerText
        // case.
        SDL_SetError("%s", c.mixerError);
    } else {
        SDL_ClearError();
    }
    soundSystem.checkResult(c.code);
    if (!c.text) {
        EXPECT_TRUE(scriptMessages().empty());
        return;
    }
    ASSERT_EQ(scriptMessages().size(), 1u);
    const RecordedMessage& box = scriptMessages()[0];
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, "Hata");
    // The box is owned by the window only when a window exists.
    EXPECT_EQ(box.owned, c.windowExists);
    EXPECT_EQ(box.icon, MESSAGE_ICON_WARNING);
    EXPECT_EQ(box.buttons, MESSAGE_BUTTONS_OK);
}

// A stale error with SOUND_OK shows nothing; codes outside the known range, 77 or -3, get the
// unknown sentence; the percent case shows the mixer text copied unformatted.
INSTANTIATE_TEST_SUITE_P(
    Codes, SoundCheckResult,
    ::testing::Values(BoxCase{"OkShowsNothing", SOUND_OK, "stale error", true, nullptr},
                      BoxCase{"MixerText", SOUND_ERR_EFFECT_LOAD, "Couldn't open doku/ses/korna.wav", true,
                              "FMOD Hata! (5) Couldn't open doku/ses/korna.wav\n"},
                      BoxCase{"OurTextWhenTheMixerSaysNothing", SOUND_ERR_MUSIC_LOAD, "", false,
                              "FMOD Hata! (4) The music file could not be read.\n"},
                      BoxCase{"BeforeTheWindowExists", SOUND_ERR_AUDIO_START, "no driver", false,
                              "FMOD Hata! (1) no driver\n"},
                      BoxCase{"UnknownCode", 77, "", true, "FMOD Hata! (77) Unknown sound error.\n"},
                      BoxCase{"NegativeCode", -3, "", true, "FMOD Hata! (-3) Unknown sound error.\n"},
                      BoxCase{"PercentInMixerText", SOUND_ERR_DEVICE, "100% busy %s", true,
                              "FMOD Hata! (2) 100% busy %s\n"}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(SoundResultText, EveryCodeHasItsOwnSentence) {
    // -1 lies outside the known codes, so it yields the unknown sentence to compare against.
    const char* unknown = soundResultText(-1);
    // Each code from SOUND_OK to SOUND_ERR_MUSIC_POLL must have a known sentence that differs from
    // every earlier code's.
    for (int32_t code = SOUND_OK; code <= SOUND_ERR_MUSIC_POLL; ++code) {
        std::string text = soundResultText(code);
        EXPECT_NE(text, unknown) << "code " << code;
        for (int32_t other = SOUND_OK; other < code; ++other) {
            EXPECT_NE(text, soundResultText(other)) << "codes " << other << " and " << code;
        }
    }
    // The first code past the end falls back to the unknown sentence.
    EXPECT_STREQ(soundResultText(SOUND_ERR_MUSIC_POLL + 1), unknown);
}

struct VersionCase {
    const char* name;
    int64_t offset;  // from the version we build for
    bool warns;
};

void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(SoundVersion, WarnsOnlyWhenTheLinkedMixerIsOlder) {
    // Versions pack major << 16 | minor << 8 | patch, as the linked-version test below checks, so
    // -0x10000 takes one off the major byte and 0x100 adds one to the minor.
    soundSystem.version = uint32_t(int64_t(REQUIRED_SOUND_VERSION) + GetParam().offset);
    soundSystem.checkVersion();
    if (!GetParam().warns) {
        EXPECT_TRUE(scriptMessages().empty());
        return;
    }
    char expected[160];
    // %08x pads both versions to eight hex digits, as the warning is expected to show them.
    std::snprintf(expected, sizeof expected,
                  "Hata!  Su an eski version bir fmoda sahipsiniz: %08x.  Programin ihtiyaci : %08x\n",
                  unsigned(soundSystem.version), unsigned(REQUIRED_SOUND_VERSION));
    ASSERT_EQ(scriptMessages().size(), 1u);
    EXPECT_EQ(scriptMessages()[0].text, expected);
    EXPECT_EQ(scriptMessages()[0].caption, std::string(glWindow.title));
}

INSTANTIATE_TEST_SUITE_P(Versions, SoundVersion,
                         ::testing::Values(VersionCase{"OnePatchOlder", -1, true},
                                           VersionCase{"OneMajorOlder", -0x10000, true},
                                           VersionCase{"Same", 0, false}, VersionCase{"Newer", 0x100, false}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SoundVersion, TheMixerWeLinkIsTheOneWeBuildFor) {
    SoundFolder folder;
    ASSERT_TRUE(folder.writeAll(0.5, 0.5));
    soundSystem.init();
    const SDL_version* linked = Mix_Linked_Version();
    // The same packing the version cases use, built from the mixer's linked version.
    EXPECT_EQ(soundSystem.version,
              (uint32_t(linked->major) << 16) | (uint32_t(linked->minor) << 8) | linked->patch);
    // A matching version gives no warning.
    EXPECT_TRUE(scriptMessages().empty());
}

}  // namespace
