// The settings file: what reading makes of it, what writing keeps, where it lives, and the command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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

TEST(SettingsFile, ReadingTakesKnownKeysAndSkipsOnlyTheLinesItCannotUse) {
    struct Row {
        const char* text;
        bool fullScreen;
        int32_t music, effects;
        bool muted;
        std::vector<int32_t> skipped;  // line numbers, from 1
    };
    const Row rows[] = {
        {"", true, 10, 10, false, {}},
        {"window = window\nmusic_volume = 3\neffects_volume=0\nmusic_muted = yes\n", false, 3, 0, true, {}},
        {"  # mine\n[zarvola]\n; note\n\nwindow=fullscreen\r\nmusic_muted = no\r\n", true, 10, 10, false, {}},
        {"colour = blue\nmusic_volume = 7", true, 7, 10, false, {}},       // unknown key, no last newline
        {"music_volume = 4\nmusic_volume = 6\n", true, 6, 10, false, {}},  // the last one counts
        // One bad line costs only itself: the good lines around it hold.
        {"window = window\nmusic_volume = 11\neffects_volume = 4\n", false, 10, 4, false, {2}},
        {"music_volume = 3\nmusic_volume = 11\n", true, 3, 10, false, {2}},
        {"music_volume = -1\nmusic_muted = yes\n", true, 10, 10, true, {1}},
        {"effects_volume = five\n", true, 10, 10, false, {1}},
        {"# a\n\nwindow = big\nmusic_volume = 2\n", true, 2, 10, false, {3}},
        {"music_muted = maybe\n", true, 10, 10, false, {1}},
        {"just some words\n= 3\nwindow = window\n", false, 10, 10, false, {1, 2}},
        // UTF-8's byte-order mark, as some editors save: the first key is still read.
        {"\xEF\xBB\xBFwindow = window\nmusic_volume = 3\n", false, 3, 10, false, {}},
        {"\xEF\xBB\xBFmusic_muted = perhaps\r\n", true, 10, 10, false, {1}},
    };
    const std::string folder = folderFor("read");
    int i = 0;
    for (const Row& row : rows) {
        const std::string path = folder + "/" + std::to_string(i++) + ".ini";
        writeText(path, row.text);
        Settings s;
        s.musicVolume = 99;  // reading starts from the defaults whatever was there
        std::vector<int32_t> skipped;
        EXPECT_EQ(readSettings(path, &s, &skipped), SETTINGS_READ) << row.text;
        EXPECT_EQ(s.fullScreen, row.fullScreen) << row.text;
        EXPECT_EQ(s.musicVolume, row.music) << row.text;
        EXPECT_EQ(s.effectsVolume, row.effects) << row.text;
        EXPECT_EQ(s.musicMuted, row.muted) << row.text;
        EXPECT_EQ(skipped, row.skipped) << row.text;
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

TEST(SettingsFile, AnUnchangedKeyKeepsItsLinesByteForByte) {
    struct Row {
        const char* what;
        std::string file;
        int32_t music;  // the music volume when the file is written again
        std::string written;
    };
    const std::string odd =
        "#  note\r\nmusic_volume=3\r\n[keys]\nbad line\nwindow = big\nwindow=window\n"
        "colour = blue\neffects_volume =10\nmusic_muted=0\n";
    const std::string mark = "\xEF\xBB\xBF";
    const Row rows[] = {
        {"nothing changed", odd, 3, odd},
        {"the music volume changed", odd, 6,
         "#  note\r\nmusic_volume = 6\r\n[keys]\nbad line\nwindow = big\nwindow=window\ncolour = blue\n"
         "effects_volume =10\nmusic_muted=0\n"},
        {"a bad line takes the new value", "music_volume = 11\n# after\n", 4,
         "music_volume = 4\n# after\nwindow = fullscreen\neffects_volume = 10\nmusic_muted = no\n"},
        {"a bad line gives way to the value in force", "music_volume = 11\nwindow = window\n", 10,
         "music_volume = 10\nwindow = window\neffects_volume = 10\nmusic_muted = no\n"},
        {"the byte-order mark stays, and the first key is not added twice",
         mark + "window = window\nmusic_volume = 10\neffects_volume = 10\nmusic_muted = no\n", 2,
         mark + "window = window\nmusic_volume = 2\neffects_volume = 10\nmusic_muted = no\n"},
    };
    const std::string folder = folderFor("unchanged");
    for (const Row& row : rows) {
        const std::string path = folder + "/settings.ini";
        writeText(path, row.file);
        Settings s;
        ASSERT_EQ(readSettings(path, &s), SETTINGS_READ) << row.what;
        s.musicVolume = row.music;
        ASSERT_TRUE(writeSettings(path, s)) << row.what;
        EXPECT_EQ(readText(path), row.written) << row.what;
        // The pure pair gives the same text, and reading it back gives the same settings.
        std::vector<int32_t> skipped;
        const Settings parsed = parseSettings(row.file, &skipped);
        Settings changed = parsed;
        changed.musicVolume = row.music;
        EXPECT_EQ(renderSettings(changed), row.written) << row.what;
        const Settings again = parseSettings(row.written, nullptr);
        EXPECT_EQ(again.musicVolume, row.music) << row.what;
        EXPECT_EQ(again.fullScreen, parsed.fullScreen) << row.what;
        EXPECT_EQ(again.effectsVolume, parsed.effectsVolume) << row.what;
        EXPECT_EQ(again.musicMuted, parsed.musicMuted) << row.what;
    }
}

// A FIFO is refused at once: opening it for reading as a plain file would wait for a writer forever.
TEST(SettingsFile, AFifoIsRefusedWithoutWaiting) {
    const std::string path = folderFor("fifo") + "/settings.ini";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::atomic<bool> done{false}, hadToUnblock{false};
    // Should the reader wait, a writer comes after a second and lets it go, and the test fails instead of
    // hanging.
    std::thread rescuer([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!done) {
            const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                hadToUnblock = true;
                close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    Settings s;
    const SettingsReadResult result = readSettings(path, &s);
    done = true;
    rescuer.join();
    EXPECT_FALSE(hadToUnblock);
    EXPECT_EQ(result, SETTINGS_DAMAGED);
    EXPECT_TRUE(s.fullScreen);
}

// A settings file that is a link (kept in a folder of dotfiles, say) stays a link: the new text goes to
// the file it names, as an editor saves it.
TEST(SettingsFile, WritingThroughALinkReplacesItsTarget) {
    const std::string folder = folderFor("link");
    fs::create_directories(folder + "/dotfiles");
    struct Row {
        const char* what;
        const char* target;  // as the link holds it
        const char* file;    // where the text must land, below the folder
        bool targetThere;
    };
    const Row rows[] = {
        {"relative target", "dotfiles/zarvola.ini", "dotfiles/zarvola.ini", true},
        {"absolute target", "", "dotfiles/absolute.ini", true},
        {"link to a link", "middle.ini", "dotfiles/zarvola.ini", true},
        {"target not made yet", "dotfiles/later.ini", "dotfiles/later.ini", false},
    };
    fs::create_symlink("dotfiles/zarvola.ini", folder + "/middle.ini");
    for (const Row& row : rows) {
        const std::string link = folder + "/settings.ini";
        fs::remove(link);
        const std::string target = row.target[0] ? row.target : folder + "/" + row.file;
        fs::create_symlink(target, link);
        if (row.targetThere) writeText(folder + "/" + row.file, "# mine\nwindow = window\n");
        Settings s;
        ASSERT_EQ(readSettings(link, &s), row.targetThere ? SETTINGS_READ : SETTINGS_MISSING) << row.what;
        s.musicVolume = 3;
        ASSERT_TRUE(writeSettings(link, s)) << row.what;
        EXPECT_TRUE(fs::is_symlink(link)) << row.what;
        EXPECT_EQ(fs::read_symlink(link).string(), target) << row.what;
        const std::string expected = row.targetThere ? "# mine\nwindow = window\nmusic_volume = 3\n"
                                                     : "window = fullscreen\nmusic_volume = 3\n";
        EXPECT_EQ(readText(folder + "/" + row.file).substr(0, expected.size()), expected) << row.what;
        // Nothing is left beside the target but the files the rows made.
        for (const auto& entry : fs::directory_iterator(folder + "/dotfiles"))
            EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();
    }
}

// Two games saving at the same moment: each save is whole, none fails, a reader never sees a part, and
// the file ends as one of them wrote it with no temporary file left.
TEST(SettingsFile, SavesAtTheSameTimeEachWriteAWholeFile) {
    const std::string folder = folderFor("together");
    const std::string path = folder + "/settings.ini";
    constexpr int WRITERS = 4, SAVES = 30, NOTE_LINES = 1500;
    std::vector<Settings> versions(WRITERS);
    std::vector<std::string> texts(WRITERS);
    for (int w = 0; w < WRITERS; ++w) {
        for (int line = 0; line < NOTE_LINES; ++line)
            versions[size_t(w)].lines.push_back("# note " + std::to_string(w) + " " + std::to_string(line));
        versions[size_t(w)].musicVolume = w;
        texts[size_t(w)] = renderSettings(versions[size_t(w)]);
    }
    ASSERT_TRUE(writeSettings(path, versions[0]));
    std::atomic<int> failedSaves{0}, running{WRITERS};
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < SAVES; ++i)
                if (!writeSettings(path, versions[size_t(w)])) ++failedSaves;
            --running;
        });
    int reads = 0, partialReads = 0;
    while (running > 0) {
        const std::string seen = readText(path);
        ++reads;
        if (std::find(texts.begin(), texts.end(), seen) == texts.end()) ++partialReads;
    }
    for (std::thread& t : writers) t.join();
    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(partialReads, 0) << "of " << reads << " reads";
    EXPECT_NE(std::find(texts.begin(), texts.end(), readText(path)), texts.end());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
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
        // A relative HOME would put the file below whatever folder the game was started in.
        {nullptr, "relative-home", ""},
        {"", "", ""},
        {"relative", "h/.", ""},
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
    JournalBuilder j(1000, 300);  // the two choices further apart than the shortest time between writes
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

namespace {
constexpr int SCAN_MINUS = 12;

// The settings file's text as each frame began, with the clock reading of that frame.
struct FileAtFrame {
    uint32_t clockMs;
    std::string text;
};

std::vector<FileAtFrame> runWatchingTheFile(const JournalBuilder& j) {
    std::vector<FileAtFrame> seen;
    scriptLoad(j.journal());
    scriptOnFrameStart([&](int) { seen.push_back({platformMilliseconds(), readText(settingsPath())}); });
    gameMain();
    scriptOnFrameStart(nullptr);
    return seen;
}
}  // namespace

// A volume key pressed again and again: the frames do not wait for the disk at every step. The file is
// written at most once in SETTINGS_SAVE_INTERVAL_MS, and the last step still reaches it while the game runs.
TEST(SettingsFile, QuickChangesAreWrittenAtMostTwiceASecondAndTheLastOneLands) {
    JournalBuilder j(1000, 20);
    j.frames(2);
    for (int i = 0; i < 10; ++i) j.tap(SCAN_MINUS);  // one step every 40 ms, to 0
    j.frames(40);
    const std::vector<FileAtFrame> seen = runWatchingTheFile(j);
    std::vector<FileAtFrame> changes;
    for (const FileAtFrame& f : seen)
        if (changes.empty() ? !f.text.empty() : f.text != changes.back().text) changes.push_back(f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NE(changes.front().text.find("music_volume = 9\n"), std::string::npos) << "the first step at once";
    for (size_t i = 1; i < changes.size(); ++i)
        EXPECT_GE(changes[i].clockMs - changes[i - 1].clockMs, SETTINGS_SAVE_INTERVAL_MS) << changes[i].text;
    EXPECT_NE(seen.back().text.find("music_volume = 0\n"), std::string::npos) << seen.back().text;
}

// The game ends right after a step that had to wait: it is written on the way out.
TEST(SettingsFile, AChangeStillWaitingIsWrittenAtExit) {
    JournalBuilder j(1000, 20);
    j.frames(2).tap(SCAN_MINUS).tap(SCAN_MINUS).tap(SCAN_MINUS).frames(1);
    const std::vector<FileAtFrame> seen = runWatchingTheFile(j);
    EXPECT_NE(seen.back().text.find("music_volume = 9\n"), std::string::npos) << "written before the exit";
    EXPECT_NE(readText(settingsPath()).find("music_volume = 7\n"), std::string::npos)
        << readText(settingsPath());
}

// Swaps wait for the screen unless the file says "vsync = off"; the line is written only when it is off.
TEST(SettingsFile, VerticalSyncIsOnUnlessTheFileTurnsItOff) {
    struct Row {
        const char* text;
        bool vsync;
        std::vector<int32_t> skipped;
    };
    const Row rows[] = {
        {"", true, {}},
        {"vsync = off\n", false, {}},
        {"vsync=on\n", true, {}},
        {"vsync = off\nvsync = sometimes\n", false, {2}},
    };
    for (const Row& row : rows) {
        std::vector<int32_t> skipped;
        EXPECT_EQ(parseSettings(row.text, &skipped).vsync, row.vsync) << row.text;
        EXPECT_EQ(skipped, row.skipped) << row.text;
    }
    Settings s;
    EXPECT_EQ(renderSettings(s),
              "window = fullscreen\nmusic_volume = 10\neffects_volume = 10\nmusic_muted = no\n");
    s.vsync = false;
    EXPECT_EQ(renderSettings(s),
              "window = fullscreen\nmusic_volume = 10\neffects_volume = 10\nmusic_muted = no\nvsync = off\n");
    s = parseSettings("vsync = on\n# after\n", nullptr);
    s.vsync = false;
    EXPECT_EQ(renderSettings(s).substr(0, 20), "vsync = off\n# after\n");

    // What the game asks of the window follows the file.
    fs::create_directories(fs::path(settingsPath()).parent_path());
    writeText(settingsPath(), "vsync = off\n");
    JournalBuilder j;
    runGame(j.frames(1).journal());
    EXPECT_FALSE(scriptVsyncAsked());
    fs::remove(settingsPath());
    runGame(j.journal());
    EXPECT_TRUE(scriptVsyncAsked());
}

// "board = URL" names the record board won races go to; none unless the file names one. A value that is no
// web address is skipped, and the line the player wrote is kept as it is, since the game never changes it.
TEST(SettingsFile, TheRecordBoardIsNoneUnlessTheFileNamesOne) {
    struct Row {
        const char* text;
        const char* board;
        std::vector<int32_t> skipped;
    };
    const Row rows[] = {
        {"", "", {}},
        {"board = http://127.0.0.1:8080\n", "http://127.0.0.1:8080", {}},
        {"board=https://records.example/\n", "https://records.example/", {}},
        {"board =\n", "", {}},
        {"board = records.example\n", "", {1}},
        {"board = ftp://records.example\n", "", {1}},
        {"board = http://a b\n", "", {1}},
        {"board = http://a\r\n", "http://a", {}},
    };
    for (const Row& row : rows) {
        std::vector<int32_t> skipped;
        const Settings s = parseSettings(row.text, &skipped);
        EXPECT_EQ(s.board, row.board) << row.text;
        EXPECT_EQ(skipped, row.skipped) << row.text;
    }
    Settings s = parseSettings("[keys]\nAccelerate = Up\n", nullptr);
    s.musicVolume = 3;
    EXPECT_EQ(renderSettings(s),
              "window = fullscreen\nmusic_volume = 3\neffects_volume = 10\nmusic_muted = no\n"
              "[keys]\nAccelerate = Up\n");
    s = parseSettings("# mine\nboard  =  http://127.0.0.1:8080/\n[keys]\n", nullptr);
    s.musicMuted = true;
    EXPECT_EQ(renderSettings(s),
              "# mine\nboard  =  http://127.0.0.1:8080/\nwindow = fullscreen\n"
              "music_volume = 10\neffects_volume = 10\nmusic_muted = yes\n[keys]\n");
}
