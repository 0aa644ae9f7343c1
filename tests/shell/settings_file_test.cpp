// The settings file: what reading makes of it, what writing keeps, where it lives, and the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/platform.h"
#include "platform/script.h"
#include "shell/game_state.h"
#include "shell/player_controls.h"
#include "shell/settings.h"
#include "support/game_run.h"
#include "support/journal_builder.h"

namespace {
namespace fs = std::filesystem;

std::string folderFor(const char* name) {
    std::string folder = testing::TempDir() + "settings-" + name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(SettingsFile, ReadingTakesKnownKeysAndRefusesWhatItCannotUnderstand) {
    struct Row {
        const char* text;
        SettingsReadResult result;
        bool fullScreen;
        int32_t music, effects;
        bool muted;
    };
    const Row rows[] = {
        {"", SETTINGS_READ, true, 10, 10, false},
        {"window = window\nmusic_volume = 3\neffects_volume=0\nmusic_muted = yes\n", SETTINGS_READ, false, 3,
         0, true},
        {"  # mine\n[zarvola]\n; note\n\nwindow=fullscreen\r\nmusic_muted = no\r\n", SETTINGS_READ, true, 10,
         10, false},
        {"colour = blue\nmusic_volume = 7", SETTINGS_READ, true, 7, 10,
         false},  // unknown key, no last newline
        {"music_volume = 4\nmusic_volume = 6\n", SETTINGS_READ, true, 6, 10, false},  // the last one counts
        {"window = window\nmusic_volume = 11\n", SETTINGS_DAMAGED, true, 10, 10, false},
        {"music_volume = -1\n", SETTINGS_DAMAGED, true, 10, 10, false},
        {"effects_volume = five\n", SETTINGS_DAMAGED, true, 10, 10, false},
        {"window = big\n", SETTINGS_DAMAGED, true, 10, 10, false},
        {"music_muted = maybe\n", SETTINGS_DAMAGED, true, 10, 10, false},
        {"just some words\n", SETTINGS_DAMAGED, true, 10, 10, false},
        {"= 3\n", SETTINGS_DAMAGED, true, 10, 10, false},
    };
    const std::string folder = folderFor("read");
    int i = 0;
    for (const Row& row : rows) {
        const std::string path = folder + "/" + std::to_string(i++) + ".ini";
        writeText(path, row.text);
        Settings s;
        s.musicVolume = 99;  // reading starts from the defaults whatever was there
        EXPECT_EQ(readSettings(path, &s), row.result) << row.text;
        EXPECT_EQ(s.fullScreen, row.fullScreen) << row.text;
        EXPECT_EQ(s.musicVolume, row.music) << row.text;
        EXPECT_EQ(s.effectsVolume, row.effects) << row.text;
        EXPECT_EQ(s.musicMuted, row.muted) << row.text;
    }
    // A file with a NUL byte in it is not a text file of ours.
    writeText(folder + "/nul.ini", std::string("window = window\nmusic_volume = 3\0\n", 34));
    Settings s;
    EXPECT_EQ(readSettings(folder + "/nul.ini", &s), SETTINGS_DAMAGED);
    EXPECT_EQ(s.musicVolume, 10);
    EXPECT_EQ(readSettings(folder + "/none.ini", &s), SETTINGS_MISSING);
    fs::create_directories(folder + "/folder.ini");
    EXPECT_EQ(readSettings(folder + "/folder.ini", &s), SETTINGS_DAMAGED);
    writeText(folder + "/huge.ini", std::string(100000, '#'));
    EXPECT_EQ(readSettings(folder + "/huge.ini", &s), SETTINGS_DAMAGED);
}

TEST(SettingsFile, WritingKeepsEveryOtherLineAndReplacesKnownKeysInPlace) {
    const std::string folder = folderFor("write");
    const std::string path = folder + "/deeper/zarvola/settings.ini";  // folders are made as needed
    Settings s;
    s.lines = {"# the player's own note", "colour = blue", "music_volume=3",
               "music_volume = 4",        "[other]",       "effects_volume = 2"};
    s.musicVolume = 8;
    s.effectsVolume = 5;
    s.fullScreen = false;
    ASSERT_TRUE(writeSettings(path, s));
    EXPECT_EQ(readText(path),
              "# the player's own note\ncolour = blue\nmusic_volume = 8\n[other]\neffects_volume = 5\n"
              "window = window\nmusic_muted = no\n");
    // Only the file itself is left: the new file made beside it took its name.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/deeper/zarvola"), fs::directory_iterator()), 1);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    // What was written reads back the same, and writing that again changes no byte.
    Settings back;
    ASSERT_EQ(readSettings(path, &back), SETTINGS_READ);
    EXPECT_EQ(back.musicVolume, 8);
    EXPECT_EQ(back.effectsVolume, 5);
    EXPECT_FALSE(back.fullScreen);
    const std::string first = readText(path);
    ASSERT_TRUE(writeSettings(path, back));
    EXPECT_EQ(readText(path), first);

    // A folder that cannot be made (a file stands in its way) fails without leaving anything.
    writeText(folder + "/blocked", "x");
    EXPECT_FALSE(writeSettings(folder + "/blocked/zarvola/settings.ini", s));
    EXPECT_FALSE(writeSettings("", s));
}

TEST(SettingsFile, PathFollowsXdgConfigHomeThenHome) {
    const std::string savedConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    struct Row {
        const char* config;  // null: unset
        const char* home;
        const char* path;
    };
    const Row rows[] = {
        {"/c", "/h", "/c/zarvola/settings.ini"},
        {nullptr, "/h", "/h/.config/zarvola/settings.ini"},
        {"", "/h", "/h/.config/zarvola/settings.ini"},
        {"relative", "/h", "/h/.config/zarvola/settings.ini"},  // the standard wants an absolute path
        {nullptr, nullptr, ""},
    };
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Row& row : rows) {
        row.config ? setenv("XDG_CONFIG_HOME", row.config, 1) : unsetenv("XDG_CONFIG_HOME");
        row.home ? setenv("HOME", row.home, 1) : unsetenv("HOME");
        EXPECT_EQ(settingsPath(), row.path) << (row.config ? row.config : "(unset)");
    }
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(SettingsFile, CommandLineTakesOnlyTheTwoWindowOptions) {
    struct Row {
        std::vector<const char*> args;
        bool accepted;
    };
    const Row rows[] = {{{"zarvola"}, true},
                        {{"zarvola", "--window"}, true},
                        {{"zarvola", "--fullscreen"}, true},
                        {{"zarvola", "--windowed"}, false},
                        {{"zarvola", "-w"}, false},
                        {{"zarvola", "--window", "extra"}, false}};
    for (const Row& row : rows) {
        std::vector<char*> argv;
        for (const char* a : row.args) argv.push_back(const_cast<char*>(a));
        testing::internal::CaptureStderr();
        EXPECT_EQ(applyCommandLine(int(argv.size()), argv.data()), row.accepted) << row.args.back();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.empty(), row.accepted) << said;
    }
}

// The window mode a run starts in: the settings file's, unless the command line says otherwise.
TEST(SettingsFile, WindowModeComesFromTheFile) {
    fs::create_directories(fs::path(settingsPath()).parent_path());
    writeText(settingsPath(), "window = window\n");
    JournalBuilder j;
    runGame(j.frames(1).journal());
    EXPECT_FALSE(platformIsFullScreen());
}

TEST(SettingsFile, CommandLineOverridesTheFileForThisRunOnly) {
    fs::create_directories(fs::path(settingsPath()).parent_path());
    writeText(settingsPath(), "window = window\n");
    char name[] = "zarvola", option[] = "--fullscreen";
    char* argv[] = {name, option};
    ASSERT_TRUE(applyCommandLine(2, argv));
    JournalBuilder j;
    runGame(j.frames(1).journal());
    EXPECT_TRUE(platformIsFullScreen());
    EXPECT_EQ(readText(settingsPath()), "window = window\n");
}

TEST(SettingsFile, ToggleSwitchesTheWindowModeAndRemembersEachChoice) {
    WindowEvent toggle = {};
    toggle.type = WINDOW_EVENT_TOGGLE_FULL_SCREEN;
    JournalBuilder j;
    Journal journal = j.frames(4).journal();
    journal.frames[1].events.push_back(toggle);
    journal.frames[3].events.push_back(toggle);
    std::vector<bool> fullScreen;
    std::vector<std::string> file;
    scriptLoad(journal);
    scriptOnFrameStart([&](int) {
        fullScreen.push_back(platformIsFullScreen());
        file.push_back(readText(settingsPath()));
    });
    gameMain();
    scriptOnFrameStart(nullptr);
    EXPECT_EQ(fullScreen, (std::vector<bool>{true, false, false, true}));
    // No file until the first choice; then each choice is in it.
    EXPECT_EQ(file[0], "");
    EXPECT_NE(file[1].find("window = window\n"), std::string::npos) << file[1];
    EXPECT_NE(file[3].find("window = fullscreen\n"), std::string::npos) << file[3];
}
