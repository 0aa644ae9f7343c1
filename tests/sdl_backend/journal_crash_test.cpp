// A run of the real game that dies without warning keeps its journal up to its last moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/journal.h"
#include "shell/game_state.h"

namespace fs = std::filesystem;

namespace {
// Runs the game in a child process, in a folder of its own whose doku/ links the generated assets,
// recording into `journal`. The child never returns.
pid_t startRecordingGame(const std::string& folder, const std::string& journal) {
    const pid_t child = fork();
    if (child != 0) return child;
    std::error_code error;
    fs::create_directories(fs::path(folder) / "doku", error);
    const char* assets = std::getenv("ZARVOLA_ASSETS");
    if (error || !assets) _exit(3);
    for (const fs::directory_entry& entry : fs::directory_iterator(assets))
        fs::create_symlink(entry.path(), fs::path(folder) / "doku" / entry.path().filename(), error);
    if (error || chdir(folder.c_str()) != 0) _exit(3);
    setenv("ZARVOLA_JOURNAL", journal.c_str(), 1);
    // A sanitizer build catches SIGSEGV and exits instead; the crash must end the process as it would a
    // player's.
    signal(SIGSEGV, SIG_DFL);
    gameMain();
    _exit(4);  // nothing ends the run but the signal
}

// The clock span of the journal on disk now; -1 while it cannot be loaded.
int64_t recordedSpanMs(const std::string& path) {
    Journal journal;
    if (!loadJournal(&journal, path) || journal.frames.empty()) return -1;
    return int64_t(journal.frames.back().clockMs - journal.frames.front().clockMs);
}
}  // namespace

TEST(JournalCrash, AKilledRunLeavesAJournalOfAllButItsLastMoment) {
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"killed", SIGKILL}, {"crashed", SIGSEGV}};
    for (const auto& c : cases) {
        const std::string folder = testing::TempDir() + "journal_crash_" + c.name;
        const std::string path = folder + ".journal";
        fs::remove_all(folder);
        fs::remove(path);
        const pid_t child = startRecordingGame(folder, path);
        ASSERT_GT(child, 0);
        // Waits until the file on disk holds more than two seconds of the run (a bound, not a measure).
        int64_t span = -1;
        for (int wait = 0; wait < 1200 && span < 2000; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            span = recordedSpanMs(path);
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) FAIL() << c.name << ": the game ended by itself";
        }
        kill(child, c.signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name;
        ASSERT_GE(span, 2000) << c.name << ": the running game's journal never reached the disk";
        // After the death the file loads, with at least what was there while it ran, clock in order.
        Journal journal;
        testing::internal::CaptureStderr();
        const bool loaded = loadJournal(&journal, path);
        const std::string note = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(loaded) << c.name << ": " << note;
        ASSERT_GE(int64_t(journal.frames.back().clockMs - journal.frames.front().clockMs), span) << c.name;
        for (size_t i = 1; i < journal.frames.size(); ++i)
            ASSERT_LE(journal.frames[i - 1].clockMs, journal.frames[i].clockMs) << c.name << ", frame " << i;
        fs::remove_all(folder);
    }
}
