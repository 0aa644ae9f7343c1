// The player's files on each system: a save leaves a folder at the name alone, and the temporary files
// of stopped saves go once they are stale, and no other file does. Runs on Linux and under Wine.
#include "platform/user_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

std::string freshFolder(const char* name) {
    const std::string folder = testing::TempDir() + name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}
}  // namespace

TEST(UserFiles, AFolderAtTheNameIsNeverReplaced) {
    const std::string folder = freshFolder("user-files-folder");
    const std::string path = folder + "/settings.ini";
    fs::create_directories(path + "/inside");
    std::string why;
    EXPECT_FALSE(replaceFile(path, "new", 3, &why));
    EXPECT_NE(why.find("is not a regular file"), std::string::npos) << why;
    EXPECT_TRUE(fs::is_directory(path + "/inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    // A regular file beside it is replaced as ever, leaving nothing else.
    EXPECT_TRUE(replaceFile(folder + "/other.ini", "new", 3, &why)) << why;
    EXPECT_EQ(fs::file_size(folder + "/other.ini"), 3u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST(UserFiles, OnlyStaleTemporaryFilesOfTheSameFileAreRemoved) {
    const std::string folder = freshFolder("user-files-stale");
    struct Row {
        std::string name;
        bool old;
        bool removed;
    };
#ifdef _WIN32
    const std::string ours = "skor.ytl.new-1234-5-67890", oursFresh = "skor.ytl.new-1234-6-67891",
                      other = "skor.ytl.new-abcdef";
#else
    const std::string ours = "skor.ytl.new-a1B2c3", oursFresh = "skor.ytl.new-z9Y8x7",
                      other = "skor.ytl.new-1234567";
#endif
    const Row rows[] = {
        {ours, true, true},
        {oursFresh, false, false},  // fresh: a save may be writing it now
        {other, true, false},       // not a name this system's saves make
        {"notes.ytl.new-a1B2c3", true, false},
        {"skor.ytl", true, false},
    };
    for (const Row& row : rows) {
        std::ofstream(folder + "/" + row.name) << "left over";
        if (row.old)
            fs::last_write_time(folder + "/" + row.name,
                                fs::file_time_type::clock::now() - std::chrono::minutes(2));
    }
    removeStaleTemporaries(folder + "/skor.ytl");
    for (const Row& row : rows) EXPECT_EQ(fs::exists(folder + "/" + row.name), !row.removed) << row.name;
}
