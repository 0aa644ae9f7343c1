// The high-score file: its 36-byte layout, short and long reads, and a save that never loses the old record.
#include "screens/high_score.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/test_art.h"

namespace {

std::vector<uint8_t> fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    EXPECT_FALSE(std::filesystem::exists("doku/skor.ytl.new")) << "no temporary file is left behind";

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
#ifndef _WIN32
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
    EXPECT_FALSE(std::filesystem::exists("doku/skor.ytl.new"));
}

#endif

TEST(HighScoreFile, ASaveThatCannotStartOrFinishKeepsTheOldRecord) {
    struct Case {
        const char* what;
        const char* directory;  // a folder put where the save needs a file
        const char* path;       // what is saved to
    };
    const Case cases[] = {
        {"the temporary file cannot be made", "doku/skor.ytl.new", HIGH_SCORE_PATH},
        {"the record cannot take its name", "doku/folder", "doku/folder"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::filesystem::create_directory(c.directory);
        std::filesystem::create_directory(std::string(c.directory) + "/inside");
        const std::vector<uint8_t> old = fileOf("KEEPME", 7, 8);
        writeBytes(HIGH_SCORE_PATH, old);
        highScore = record("LOSTNAME", 9, 9);
        EXPECT_FALSE(writeHighScore(c.path)) << c.what;
        EXPECT_EQ(fileBytes(HIGH_SCORE_PATH), old) << c.what;
        EXPECT_TRUE(std::filesystem::is_directory(c.directory)) << c.what;
        EXPECT_FALSE(std::filesystem::exists("doku/folder.new")) << c.what;
    }
}

#ifndef _WIN32
namespace {

// What the save does to the disk, in order, while `recording` is set: "fsync <path>" and "rename <to>".
bool recording = false;
std::vector<std::string> diskSteps;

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
    EXPECT_EQ(diskSteps, (std::vector<std::string>{"fsync skor.ytl.new", "rename skor.ytl", "fsync doku"}));
    EXPECT_EQ(fileBytes(HIGH_SCORE_PATH), fileOf("NEW", 2, 2));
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
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("doku/skor.ytl.new")));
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
