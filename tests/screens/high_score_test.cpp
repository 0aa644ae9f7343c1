// The high-score file: its 36-byte layout, short and long reads, and a save that never loses the old record.
#include "screens/high_score.h"

#include <gtest/gtest.h>
#ifdef __linux__
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "screens/notice.h"
#include "screens/pointer_path.h"
#include "screens/screen_run.h"
#include "support/test_art.h"

namespace {

std::vector<uint8_t> fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const char* folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void writeBytes(const char* path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

HighScoreRecord record(const char* name, int32_t checkPoints, int32_t cash) {
    HighScoreRecord r = {};
    std::strncpy(r.playerName, name, sizeof r.playerName);
    r.checkPoints = checkPoints;
    r.cash = cash;
    return r;
}

// 36 bytes: the name field, then the two numbers little-endian.
std::vector<uint8_t> fileOf(const char* name, uint32_t checkPoints, uint32_t cash) {
    std::vector<uint8_t> bytes(36, 0);
    std::memcpy(bytes.data(), name, std::strlen(name));
    for (int i = 0; i < 4; ++i) {
        bytes[28 + i] = uint8_t(checkPoints >> (8 * i));
        bytes[32 + i] = uint8_t(cash >> (8 * i));
    }
    return bytes;
}

}  // namespace

TEST(HighScoreFile, IsExactlyOneLittleEndianRecord) {
    TempFolder folder;
    highScore = record("ALI", 0x01020304, -2);
    ASSERT_TRUE(writeHighScore(HIGH_SCORE_PATH));
    EXPECT_EQ(fileBytes(HIGH_SCORE_PATH), fileOf("ALI", 0x01020304, 0xFFFFFFFEu));
    EXPECT_EQ(namesIn("doku"), std::vector<std::string>{"skor.ytl"}) << "no temporary file is left behind";

    highScore = {};
    readHighScore(HIGH_SCORE_PATH);
    EXPECT_STREQ(highScore.playerName, "ALI");
    EXPECT_EQ(highScore.checkPoints, 0x01020304);
    EXPECT_EQ(highScore.cash, -2);
}

TEST(HighScoreFile, ASaveReplacesTheOldRecordAndCreatesAMissingFile) {
    TempFolder folder;
    highScore = record("FIRST", 1, 1);
    ASSERT_TRUE(writeHighScore(HIGH_SCORE_PATH));
    highScore = record("SECOND", 2, 2);
    ASSERT_TRUE(writeHighScore(HIGH_SCORE_PATH));
    EXPECT_EQ(fileBytes(HIGH_SCORE_PATH), fileOf("SECOND", 2, 2));
}

TEST(HighScoreFile, ShortLongAndMissingFilesReadOverTheFrontOfTheRecord) {
    struct Case {
        const char* what;
        size_t size;  // bytes of a 40-byte file to keep; SIZE_MAX for no file
        const char* name;
        int32_t checkPoints;
        int32_t cash;
    };
    // The file holds "NEWNAME", 0x11111111, 0x22222222 and four more bytes; the record held "OLD", 5, 6.
    const Case cases[] = {
        {"missing", SIZE_MAX, "OLD", 5, 6},
        {"empty", 0, "OLD", 5, 6},
        {"half a name", 2, "NED", 5, 6},
        {"name and two bytes of a number", 30, "NEWNAME", 0x1111, 6},
        {"whole", 36, "NEWNAME", 0x11111111, 0x22222222},
        {"longer", 40, "NEWNAME", 0x11111111, 0x22222222},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::vector<uint8_t> bytes = fileOf("NEWNAME", 0x11111111, 0x22222222);
        bytes.insert(bytes.end(), {0x33, 0x33, 0x33, 0x33});
        if (c.size != SIZE_MAX)
            writeBytes(HIGH_SCORE_PATH, std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.size));
        highScore = record("OLD", 5, 6);
        readHighScore(HIGH_SCORE_PATH);
        EXPECT_STREQ(highScore.playerName, c.name) << c.what;
        EXPECT_EQ(highScore.checkPoints, c.checkPoints) << c.what;
        EXPECT_EQ(highScore.cash, c.cash) << c.what;
    }
}

// A file-size limit, the C library's calls and file modes are POSIX's; Windows goes without these.
#ifdef __linux__
TEST(HighScoreFile, ASaveThatFailsHalfWayKeepsTheOldRecord) {
    TempFolder folder;
    const std::vector<uint8_t> old = fileOf("KEEPME", 7, 8);
    writeBytes(HIGH_SCORE_PATH, old);
    highScore = record("LOSTNAME", 9, 9);

    // Files may not grow past 10 bytes: the write stops a third of the way into the record, as on a full
    // disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = writeHighScore(HIGH_SCORE_PATH);
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(written);
    EXPECT_EQ(fileBytes(HIGH_SCORE_PATH), old);
    EXPECT_EQ(namesIn("doku"), std::vector<std::string>{"skor.ytl"});
}

#endif

TEST(HighScoreFile, ASaveThatCannotStartOrFinishKeepsTheOldRecord) {
    struct Case {
        const char* what;
        const char* directory;  // a folder put where the save needs a file, or none
        const char* path;       // what is saved to
    };
    const Case cases[] = {
        {"the temporary file has no folder", nullptr, "gone/skor.ytl"},
        {"the record cannot take its name", "doku/folder", "doku/folder"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        if (c.directory) {
            std::filesystem::create_directory(c.directory);
            std::filesystem::create_directory(std::string(c.directory) + "/inside");
        }
        const std::vector<uint8_t> old = fileOf("KEEPME", 7, 8);
        writeBytes(HIGH_SCORE_PATH, old);
        highScore = record("LOSTNAME", 9, 9);
        EXPECT_FALSE(writeHighScore(c.path)) << c.what;
        EXPECT_EQ(fileBytes(HIGH_SCORE_PATH), old) << c.what;
        if (c.directory) {
            EXPECT_TRUE(std::filesystem::is_directory(c.directory)) << c.what;
        }
        EXPECT_FALSE(std::filesystem::exists("gone")) << c.what;
        std::vector<std::string> expected = {"skor.ytl"};
        if (c.directory) expected.insert(expected.begin(), "folder");
        EXPECT_EQ(namesIn("doku"), expected) << c.what << ": nothing is left behind";
    }
}

#ifdef __linux__
namespace {

// What the save does to the disk, in order, while `recording` is set: "fsync <path>" and "rename <to>".
bool recording = false;
std::vector<std::string> diskSteps;
// Run once, inside the next fsync: another save that starts while one is half done.
std::function<void()> duringNextSync;

std::string pathOf(int fd) {
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n < 0) return "?";
    target[n] = 0;
    return std::filesystem::path(target).filename().string();
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The C library's own calls, watched on their way through: nothing is faked.
extern "C" int fsync(int fd) {
    if (recording) diskSteps.push_back("fsync " + pathOf(fd));
    if (duringNextSync) {
        const std::function<void()> other = duringNextSync;
        duringNextSync = nullptr;
        other();
    }
    static const auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    if (recording) diskSteps.push_back("rename " + std::filesystem::path(to).filename().string());
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

TEST(HighScoreFile, TheNewRecordIsSyncedThenRenamedThenItsFolderIsSynced) {
    TempFolder folder;
    writeBytes(HIGH_SCORE_PATH, fileOf("OLD", 1, 1));
    highScore = record("NEW", 2, 2);
    diskSteps.clear();
    recording = true;
    const bool written = writeHighScore(HIGH_SCORE_PATH);
    recording = false;
    EXPECT_TRUE(written);
    ASSERT_EQ(diskSteps.size(), 3u);
    // The new file has a name of its own beside the record.
    EXPECT_EQ(diskSteps[0].rfind("fsync skor.ytl.", 0), 0u) << diskSteps[0];
    EXPECT_NE(diskSteps[0], "fsync skor.ytl");
    EXPECT_EQ(diskSteps[1], "rename skor.ytl");
    EXPECT_EQ(diskSteps[2], "fsync doku");
    EXPECT_EQ(fileBytes(HIGH_SCORE_PATH), fileOf("NEW", 2, 2));
}

// Two games saving at the same moment: the second save starts while the first one's new file is being
// put on the disk. Each has a new file of its own, so both succeed, and the later rename wins.
TEST(HighScoreFile, TwoSavesAtOnceBothSucceedAndTheLaterRenameWins) {
    TempFolder folder;
    writeBytes(HIGH_SCORE_PATH, fileOf("OLD", 1, 1));
    highScore = record("FIRST", 1, 1);
    bool secondWritten = false;
    duringNextSync = [&] {
        const HighScoreRecord first = highScore;
        highScore = record("SECOND", 2, 2);
        secondWritten = writeHighScore(HIGH_SCORE_PATH);
        EXPECT_EQ(fileBytes(HIGH_SCORE_PATH), fileOf("SECOND", 2, 2));
        highScore = first;
    };
    const bool firstWritten = writeHighScore(HIGH_SCORE_PATH);
    duringNextSync = nullptr;
    EXPECT_TRUE(secondWritten);
    EXPECT_TRUE(firstWritten);
    EXPECT_EQ(fileBytes(HIGH_SCORE_PATH), fileOf("FIRST", 1, 1));
    EXPECT_EQ(namesIn("doku"), std::vector<std::string>{"skor.ytl"});
}

TEST(HighScoreFile, TheTemporaryFileIsMadeAfreshAndNeverWrittenThroughALink) {
    TempFolder folder;
    writeBytes("victim", fileOf("VICTIM", 3, 3));
    writeBytes(HIGH_SCORE_PATH, fileOf("OLD", 1, 1));
    std::filesystem::create_symlink("../victim", "doku/skor.ytl.new");
    highScore = record("NEW", 2, 2);
    EXPECT_TRUE(writeHighScore(HIGH_SCORE_PATH));
    EXPECT_EQ(fileBytes("victim"), fileOf("VICTIM", 3, 3)) << "the link's target is untouched";
    EXPECT_FALSE(std::filesystem::is_symlink(HIGH_SCORE_PATH));
    EXPECT_EQ(fileBytes(HIGH_SCORE_PATH), fileOf("NEW", 2, 2));
    // The save touches no name but its own: what was planted there is as it was.
    EXPECT_EQ(std::filesystem::read_symlink("doku/skor.ytl.new"), "../victim");
}

TEST(HighScoreFile, TheNewRecordKeepsTheOldOnesModeOr0644) {
    struct Case {
        const char* what;
        int oldMode;  // -1: no old record
        int newMode;
    };
    const Case cases[] = {
        {"first record", -1, 0644},
        {"private record", 0600, 0600},
        {"group-readable record", 0640, 0640},
        {"world-writable record", 0666, 0666},
    };
    // A umask that would change every one of these modes if the file took its mode from it.
    const mode_t savedMask = umask(0077);
    for (const Case& c : cases) {
        TempFolder folder;
        if (c.oldMode >= 0) {
            writeBytes(HIGH_SCORE_PATH, fileOf("OLD", 1, 1));
            ASSERT_EQ(chmod(HIGH_SCORE_PATH, mode_t(c.oldMode)), 0);
        }
        highScore = record("NEW", 2, 2);
        EXPECT_TRUE(writeHighScore(HIGH_SCORE_PATH)) << c.what;
        struct stat info;
        ASSERT_EQ(stat(HIGH_SCORE_PATH, &info), 0) << c.what;
        EXPECT_EQ(int(info.st_mode & 07777), c.newMode) << c.what;
    }
    umask(savedMask);
}
#endif

#ifdef __linux__
namespace {
// Root may write into a folder whose mode forbids it; with this capability off, it is refused as anyone
// else is. Put back when the object goes.
class WithoutWriteOverride {
public:
    WithoutWriteOverride() {
        syscall(SYS_capget, &header, saved);
        __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &header, reduced);
    }
    ~WithoutWriteOverride() { syscall(SYS_capset, &header, saved); }

private:
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2] = {};
};
}  // namespace
#endif

// A won race whose record cannot be stored: the player is told at once, and the old record stays on disk.
TEST(HighScoreSave, AFailedSaveShowsItsNoticeAndKeepsTheOldRecord) {
    enum Trouble { NONE, NO_FOLDER, READ_ONLY_FOLDER, FULL_DISK };
    struct Case {
        const char* what;
        Trouble trouble;
    };
    const Case cases[] = {
        {"saved", NONE},
        {"no doku folder", NO_FOLDER},
#ifdef __linux__
        {"read-only doku folder", READ_ONLY_FOLDER},
        {"full disk", FULL_DISK},
#endif
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::vector<uint8_t> old = fileOf("KEEPME", 7, 8);
        if (c.trouble == NO_FOLDER)
            std::filesystem::remove_all("doku");
        else
            writeBytes(HIGH_SCORE_PATH, old);
        JournalBuilder j;
        PointerPath pointer(j);
        j.frames(1).tap(SCAN_ENTER).frames(2).tap(SCAN_ESCAPE).frames(1);
        pointer.clickAt(500, 350);  // "Back Menu": no one has scored, so the name entry follows
        j.frames(2).type("NEW").frames(1);
        pointer.clickAt(800, 670);  // "OK"
        j.frames(3);
        const int last = j.frameCount() - 1;

        ScreenRun r;
#ifdef __linux__
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        if (c.trouble == FULL_DISK) {
            rlimit small = saved;
            small.rlim_cur = 10;  // the new record stops a third of the way in, as on a full disk
            setrlimit(RLIMIT_FSIZE, &small);
        }
        if (c.trouble == READ_ONLY_FOLDER) {
            chmod("doku", 0555);
            WithoutWriteOverride asAnyone;
            const int probe = open("doku/probe", O_WRONLY | O_CREAT, 0644);
            ASSERT_LT(probe, 0) << "the folder must refuse new files for this case";
            r = runScreens(j, {last});
        } else {
            r = runScreens(j, {last});
        }
        setrlimit(RLIMIT_FSIZE, &saved);
#else
        r = runScreens(j, {last});
#endif
        ASSERT_EQ(r.statesBeforeFrame[size_t(last)], MENU) << c.what;
        ASSERT_EQ(r.pictures.count(last), 1u) << c.what;
        EXPECT_STREQ(highScore.playerName, "NEW") << c.what;
        if (c.trouble == NONE) {
            EXPECT_FALSE(notice.shown) << c.what;
            EXPECT_NE(pixelAt(r.pictures[last], 20, 740), WHITE) << c.what;
            const std::vector<uint8_t> stored = fileBytes(HIGH_SCORE_PATH);
            ASSERT_EQ(stored.size(), 36u) << c.what;
            EXPECT_EQ(std::memcmp(stored.data(), "NEW", 4), 0) << c.what;
            continue;
        }
        EXPECT_TRUE(notice.shown) << c.what;
        EXPECT_STREQ(notice.text, "Rekor kaydedilemedi") << c.what;
        // The notice's line, a white bar in the test font, in the bottom-left corner of the menu.
        EXPECT_EQ(pixelAt(r.pictures[last], 20, 740), WHITE) << c.what;
        if (c.trouble == NO_FOLDER) {
            EXPECT_FALSE(std::filesystem::exists("doku")) << c.what;
        } else {
            EXPECT_EQ(fileBytes(HIGH_SCORE_PATH), old) << c.what;
        }
    }
}
