// What ZARVOLA_JOURNAL may name: a regular file is recorded into (cut to nothing first); anything else is
// refused at once with one message, and the run goes on unrecorded. Opening a FIFO that has no reader
// the ordinary way would hold the game in open() for ever, so each run goes in a child process that a
// timer stops.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/journal.h"
#include "support/game_run.h"
#include "support/journal_builder.h"

namespace {
namespace fs = std::filesystem;

struct Recorded {
    int status = -1;
    std::string said;  // stderr
};

// Plays a few frames with ZARVOLA_JOURNAL naming `path`, in a child process stopped after 20 s.
Recorded playRecordingInto(const std::string& path) {
    Recorded run;
    int ends[2];
    if (pipe(ends) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        dup2(ends[1], 2);
        alarm(20);
        setenv("ZARVOLA_JOURNAL", path.c_str(), 1);
        JournalBuilder j;
        _exit(runGame(j.frames(3).journal()).exitCode);
    }
    close(ends[1]);
    char chunk[4096];
    ssize_t got;
    while ((got = read(ends[0], chunk, sizeof chunk)) > 0) run.said.append(chunk, size_t(got));
    close(ends[0]);
    waitpid(child, &run.status, 0);
    return run;
}
}  // namespace

TEST(JournalOpen, OnlyARegularFileIsRecordedInto) {
    struct Row {
        const char* what;
        std::function<bool(const std::string&)> make;
        mode_t type;
        bool withReader;  // a FIFO that someone has open for reading
        bool needsRoot;
    };
    const Row rows[] = {
        {"a FIFO with no reader", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }, S_IFIFO,
         false, false},
        {"a FIFO with a reader", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }, S_IFIFO,
         true, false},
        {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; }, S_IFDIR, false, false},
        // The null device's numbers, on a node of the test's own.
        {"a device",
         [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }, S_IFCHR,
         false, true},
    };
    const std::string folder = testing::TempDir() + "journal-open";
    for (const Row& row : rows) {
        if (row.needsRoot && geteuid() != 0) {
            std::printf("%s: left out, mknod needs root\n", row.what);
            continue;
        }
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string path = folder + "/run.journal";
        ASSERT_TRUE(row.make(path)) << row.what;
        const int reader = row.withReader ? open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        const Recorded run = playRecordingInto(path);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
            << row.what << ": status " << run.status << "\n"
            << run.said;
        EXPECT_EQ(run.said, "Could not write the journal " + path + ": it is not a regular file\n")
            << row.what;
        if (reader >= 0) {
            char byte;
            errno = 0;
            EXPECT_LE(read(reader, &byte, 1), 0) << row.what << ": something was written into the FIFO";
            close(reader);
        }
        struct stat info;
        ASSERT_EQ(lstat(path.c_str(), &info), 0) << row.what;
        EXPECT_EQ(info.st_mode & S_IFMT, row.type) << row.what;
    }

    // A regular file there already is started afresh: nothing of what it held is left after the header.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = folder + "/run.journal";
    std::ofstream(path, std::ios::binary) << std::string(100000, 'x');
    const Recorded run = playRecordingInto(path);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.said;
    EXPECT_EQ(run.said, "");
    Journal journal;
    ASSERT_TRUE(loadJournal(&journal, path));
    EXPECT_EQ(journal.frames.size(), 4u);  // the three frames and the run's end
    EXPECT_LT(fs::file_size(path), 100000u);
}
