// Saves that never destroy: a settings file the game could not read is never written over, a save never
// replaces a FIFO, a device or a folder at the end of a link, and each refusal is told once, on stderr and
// on screen. Whole runs go in child processes, so that a run as another user, or one that hangs, cannot
// touch the test's own process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/script.h"
#include "screens/high_score.h"
#include "screens/notice.h"
#include "shell/game_state.h"
#include "shell/settings.h"
#include "support/journal_builder.h"
#include "support/test_art.h"

namespace {
namespace fs = std::filesystem;

constexpr int SCAN_MINUS = 12;
constexpr uid_t NOBODY = 65534;

void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// What a child process said on stderr, and how it ended.
struct ChildRun {
    int status = -1;
    std::string said;
    bool exitedWith(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

// Runs `body` in a child process, as the user nobody when `asNobody`, and collects its stderr. A child
// that hangs is stopped after a minute, so a test fails instead of waiting for ever.
ChildRun inChild(const std::function<void()>& body, bool asNobody = false) {
    ChildRun run;
    int ends[2];
    if (pipe(ends) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        dup2(ends[1], 2);
        alarm(60);
        if (asNobody && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) _exit(90);
        body();
        _exit(0);
    }
    close(ends[1]);
    char chunk[4096];
    ssize_t got;
    while ((got = read(ends[0], chunk, sizeof chunk)) > 0) run.said.append(chunk, size_t(got));
    close(ends[0]);
    waitpid(child, &run.status, 0);
    return run;
}

// Two volume steps 600 ms apart, each written at once, in a run of the whole game. Every notice put up
// goes to stderr as "notice: <text>" as the frame after it begins.
void twoVolumeStepsTellingTheNotices() {
    JournalBuilder j(1000, 300);
    j.frames(2).tap(SCAN_MINUS).frames(1).tap(SCAN_MINUS).frames(2);
    scriptLoad(j.journal());
    uint32_t lastShownAt = 0;
    scriptOnFrameStart([&](int) {
        if (notice.shown && notice.shownAtMs != lastShownAt) {
            lastShownAt = notice.shownAtMs;
            std::fprintf(stderr, "notice: %s\n", notice.text);
        }
    });
    gameMain();
    scriptOnFrameStart(nullptr);
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

// A file the game cannot read may still be the player's: written over, its [keys] would be lost.
TEST(SettingsSaves, AFileThatCouldNotBeReadIsNeverWrittenOver) {
    std::string big = "# a long file of the player's notes\n[keys]\npause = P\n";
    while (big.size() <= 100 * 1024) big += "# note\n";
    struct Row {
        const char* what;
        std::string text;
        mode_t mode;
        const char* reason;  // on stderr
    };
    const Row rows[] = {
        {"a NUL byte", std::string("window = window\n[keys]\npause = P\n\0", 34), 0644, "NUL byte"},
        {"over 64 KiB", big, 0644, "larger than 64 KiB"},
        {"not readable", "window = window\n[keys]\npause = P\n", 0, "may not read it"},
    };
    const std::string path = settingsPath();
    fs::create_directories(fs::path(path).parent_path());
    // A run as nobody must get to the file's folder; this process's own folder is private.
    for (fs::path folder = fs::path(path).parent_path(); folder.string().size() > 1;
         folder = folder.parent_path()) {
        if (folder.filename().string().rfind("zarvola-test.", 0) == 0 || folder.filename() == "config" ||
            folder.filename() == "zarvola")
            fs::permissions(folder, fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);
    }
    for (const Row& row : rows) {
        writeText(path, row.text);
        ASSERT_EQ(chmod(path.c_str(), row.mode), 0);
        // As root a mode of 0 still reads: that run is made as nobody, whom the mode does keep out.
        const bool asNobody = row.mode == 0 && geteuid() == 0;
        if (asNobody) {
            // The player's own file in the player's own folder, which the mode alone keeps out.
            ASSERT_EQ(chown(path.c_str(), NOBODY, NOBODY), 0);
            ASSERT_EQ(chown(fs::path(path).parent_path().c_str(), NOBODY, NOBODY), 0);
        }
        const ChildRun run = inChild(twoVolumeStepsTellingTheNotices, asNobody);
        EXPECT_TRUE(run.exitedWith(0)) << row.what << ": status " << run.status << "\n" << run.said;
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0) << row.what;
        EXPECT_EQ(info.st_mode & 07777, row.mode) << row.what;
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);
        const std::string after = readText(path);
        EXPECT_TRUE(after == row.text)
            << row.what << ": " << row.text.size() << " bytes became " << after.size() << ":\n"
            << after.substr(0, 200);
        EXPECT_EQ(folderEntries(fs::path(path).parent_path().string()),
                  std::vector<std::string>{"settings.ini"})
            << row.what;
        // Told once on stderr, with the reason, and once on screen; the second step shows its volume.
        EXPECT_EQ(count(run.said, "changes will not be saved this time"), 1u) << row.what << "\n" << run.said;
        EXPECT_EQ(count(run.said, row.reason), 1u) << row.what << "\n" << run.said;
        EXPECT_EQ(count(run.said, "notice: Settings not saved: settings.ini unreadable\n"), 1u) << run.said;
        EXPECT_EQ(count(run.said, "notice: Music volume 8/10\n"), 1u) << run.said;
    }
}

// A link to something that is not a regular file (a common way to keep a program from saving is a link to
// /dev/null) is left alone, as is such a thing at the name itself, by every save of the game.
TEST(SettingsSaves, ASaveReplacesNoFifoDeviceOrFolder) {
    struct Row {
        const char* what;
        std::function<bool(const std::string& target)> make;  // makes what the link points to
        bool linked;                                          // false: made at the name itself
        mode_t type;
        bool needsRoot;
    };
    const Row rows[] = {
        {"link to a FIFO", [](const std::string& t) { return mkfifo(t.c_str(), 0600) == 0; }, true, S_IFIFO,
         false},
        // The null device's own numbers, on a node of the test's own.
        {"link to a device",
         [](const std::string& t) { return mknod(t.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }, true,
         S_IFCHR, true},
        {"link to a folder", [](const std::string& t) { return mkdir(t.c_str(), 0755) == 0; }, true, S_IFDIR,
         false},
        {"a FIFO at the name", [](const std::string& t) { return mkfifo(t.c_str(), 0600) == 0; }, false,
         S_IFIFO, false},
    };
    for (const Row& row : rows) {
        if (row.needsRoot && geteuid() != 0) {
            std::printf("%s: left out, mknod needs root\n", row.what);
            continue;
        }
        for (const char* file : {"settings.ini", "skor.ytl"}) {
            const std::string folder = testing::TempDir() + "saves-link";
            fs::remove_all(folder);
            fs::create_directories(folder);
            const std::string name = folder + "/" + file;
            const std::string node = row.linked ? folder + "/node" : name;
            ASSERT_TRUE(row.make(node)) << row.what;
            if (row.linked) fs::create_symlink("node", name);
            testing::internal::CaptureStderr();
            const bool saved = std::string(file) == "skor.ytl" ? writeHighScore(name.c_str())
                                                               : writeSettings(name, Settings());
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_FALSE(saved) << row.what << ", " << file;
            // The record's save says why on stderr; the settings' caller does (AFailedSaveIsToldOnce).
            if (std::string(file) == "skor.ytl") {
                EXPECT_EQ(count(said, "is not a regular file\n"), 1u) << row.what << ": " << said;
            }
            struct stat info;
            ASSERT_EQ(lstat(node.c_str(), &info), 0) << row.what;
            EXPECT_EQ(info.st_mode & S_IFMT, row.type) << row.what << ", " << file;
            if (row.linked) {
                EXPECT_TRUE(fs::is_symlink(name)) << row.what;
                EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"node", file})) << row.what;
            } else {
                EXPECT_EQ(folderEntries(folder), std::vector<std::string>{file}) << row.what;
            }
        }
    }
}

// A save that cannot be made (here a link whose target's folder is not there) is told once on stderr
// and once on screen, however often the player changes a setting.
TEST(SettingsSaves, AFailedSaveIsToldOnce) {
    const std::string path = settingsPath();
    fs::create_directories(fs::path(path).parent_path());
    fs::create_symlink("nowhere/settings.ini", path);
    const ChildRun run = inChild(twoVolumeStepsTellingTheNotices);
    EXPECT_TRUE(run.exitedWith(0)) << run.said;
    EXPECT_EQ(count(run.said, "could not save the settings file"), 1u) << run.said;
    EXPECT_EQ(count(run.said, "is not there"), 1u) << run.said;
    EXPECT_EQ(count(run.said, "notice: Settings could not be saved\n"), 1u) << run.said;
    EXPECT_EQ(count(run.said, "notice: Music volume 8/10\n"), 1u) << run.said;
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_FALSE(fs::exists(fs::path(path).parent_path() / "nowhere"));
}

// With no absolute place to keep them, the settings still change for the run, and the player hears once
// that they will not be kept.
TEST(SettingsSaves, ARelativeHomeSaysOnceThatSettingsWillNotBeKept) {
    struct Row {
        const char* config;  // null: unset
        const char* home;
        const char* said;
    };
    const Row rows[] = {
        {nullptr, "relative-home", "HOME is a relative path (relative-home); settings will not be kept\n"},
        {"relative-config", "relative-home",
         "XDG_CONFIG_HOME is a relative path (relative-config); settings will not be kept\n"},
    };
    TempFolder workingFolder;  // a save that went wrong would land in here
    for (const Row& row : rows) {
        const ChildRun run = inChild([&] {
            row.config ? setenv("XDG_CONFIG_HOME", row.config, 1) : unsetenv("XDG_CONFIG_HOME");
            setenv("HOME", row.home, 1);
            twoVolumeStepsTellingTheNotices();
            std::fprintf(stderr, "music volume at the end: %d\n", settings.musicVolume);
        });
        EXPECT_TRUE(run.exitedWith(0)) << run.said;
        EXPECT_EQ(count(run.said, row.said), 1u) << run.said;
        EXPECT_EQ(count(run.said, "settings will not be kept"), 1u) << run.said;
        EXPECT_EQ(count(run.said, "notice: Settings not saved: no folder to keep them in\n"), 1u) << run.said;
        EXPECT_EQ(count(run.said, "music volume at the end: 8\n"), 1u) << run.said;
        EXPECT_EQ(folderEntries(workingFolder.path()), std::vector<std::string>{"doku"});
    }
}

// A save stopped between its write and its rename (a crash, a power cut) leaves its temporary file; the
// next start removes the game's own, once they are a minute old, and nothing else.
TEST(SettingsSaves, StartUpRemovesStaleTemporaryFilesOfItsOwn) {
    TempFolder workingFolder;  // its doku/ holds the record
    const std::string settingsFolder = fs::path(settingsPath()).parent_path().string();
    fs::create_directories(settingsFolder);
    struct Row {
        std::string path;
        bool old;
        bool removed;
    };
    const Row rows[] = {
        {settingsFolder + "/settings.ini.new-a1B2c3", true, true},
        {settingsFolder + "/settings.ini.new-d4E5f6", false, false},  // a save going on right now
        {settingsFolder + "/settings.ini.new-1234567", true, false},  // not a name the game makes
        {settingsFolder + "/notes.ini.new-a1B2c3", true, false},
        {settingsFolder + "/settings.ini.old", true, false},
        {"doku/skor.ytl.new-XyZ123", true, true},
        {"doku/skor.ytl.new-XyZ124", false, false},
        {"doku/other.ytl.new-XyZ123", true, false},
    };
    for (const Row& row : rows) {
        writeText(row.path, "left over");
        if (row.old) {
            struct utimbuf twoMinutesAgo = {time(nullptr) - 120, time(nullptr) - 120};
            ASSERT_EQ(utime(row.path.c_str(), &twoMinutesAgo), 0);
        }
    }
    writeText(settingsFolder + "/settings.ini", "window = window\n");
    JournalBuilder j;
    scriptLoad(j.frames(1).journal());
    gameMain();
    for (const Row& row : rows) EXPECT_EQ(fs::exists(row.path), !row.removed) << row.path;
    EXPECT_EQ(readText(settingsFolder + "/settings.ini"), "window = window\n");
}

// Lines the game adds or changes end as the file's lines do, and the settings it adds go before [keys].
TEST(SettingsSaves, AddedLinesFollowTheFilesLineEndsAndComeBeforeTheKeys) {
    struct Row {
        const char* what;
        std::string file;
        std::string written;  // with the music volume at 5
    };
    const Row rows[] = {
        {"a CR LF file", "# mine\r\nwindow = window\r\n",
         "# mine\r\nwindow = window\r\nmusic_volume = 5\r\neffects_volume = 10\r\nmusic_muted = no\r\n"},
        {"a CR LF file whose last line has no end", "window = window\r\n# the end",
         "window = window\r\n# the end\r\nmusic_volume = 5\r\neffects_volume = 10\r\nmusic_muted = no\r\n"},
        {"a changed line of a CR LF file",
         "music_volume = 2\r\nwindow = window\r\neffects_volume = 3\r\n"
         "music_muted = no",
         "music_volume = 5\r\nwindow = window\r\neffects_volume = 3\r\nmusic_muted = no\r\n"},
        {"mostly LF", "# a\r\n# b\n# c\n",
         "# a\r\n# b\n# c\nwindow = fullscreen\nmusic_volume = 5\n"
         "effects_volume = 10\nmusic_muted = no\n"},
        {"a keys section", "window = window\n[keys]\npause = P\n",
         "window = window\nmusic_volume = 5\neffects_volume = 10\nmusic_muted = no\n[keys]\npause = P\n"},
        {"keys first, CR LF", "[Keys]\r\npause = P\r\n",
         "window = fullscreen\r\nmusic_volume = 5\r\neffects_volume = 10\r\nmusic_muted = no\r\n[Keys]\r\n"
         "pause = P\r\n"},
        {"another section before the keys", "[mine]\ncolour = blue\n[keys]\nhorn = H\n[later]\n",
         "[mine]\ncolour = blue\nwindow = fullscreen\nmusic_volume = 5\neffects_volume = 10\nmusic_muted = "
         "no\n"
         "[keys]\nhorn = H\n[later]\n"},
    };
    for (const Row& row : rows) {
        Settings s = parseSettings(row.file, nullptr);
        s.musicVolume = 5;
        const std::string written = renderSettings(s);
        EXPECT_EQ(written, row.written) << row.what;
        // Read back, it says the same, keys and all.
        std::vector<BindingProblem> before, after;
        const Settings first = parseSettings(row.file, nullptr, &before);
        const Settings again = parseSettings(written, nullptr, &after);
        EXPECT_EQ(again.musicVolume, 5) << row.what;
        EXPECT_EQ(again.fullScreen, first.fullScreen) << row.what;
        EXPECT_EQ(bindingText(again.keys), bindingText(first.keys)) << row.what;
        EXPECT_EQ(after.size(), before.size()) << row.what;
    }
}
