// A game started under a file-size limit of 0 (ulimit -f 0): every write fails, and the game must live
// through each one, keep the old files whole and say what it could not store.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "journeys/journey.h"
#include "screens/notice.h"
#include "screens/pointer_path.h"
#include "shell/game_state.h"
#include "shell/settings.h"

namespace {
namespace fs = std::filesystem;
// The scan code tapped at the end of the journal for the menu's volume step.
constexpr int SCAN_MINUS = 12;

class FileSizeLimit : public JourneyTest {};

// Counts occurrences of `part` in `text`, overlapping ones included, because each search resumes
// one byte past the last match: "aaa" holds "aa" twice.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
}  // namespace

TEST_F(FileSizeLimit, AWonRaceAndAChangedSettingKeepTheOldFilesAndTheGameRuns) {
    // Explicit lengths (28 and 8 bytes) keep the embedded zero bytes, so the whole 36-byte score
    // file is written and compared later.
    const std::string record(std::string("Previous champion\0abcdefghij", 28) +
                             std::string("\7\0\0\0\xD2\4\0\0", 8));
    std::ofstream("doku/skor.ytl", std::ios::binary) << record;
    const std::string settingsText = "# mine\nmusic_volume = 6\n[keys]\npause = P\n";
    fs::create_directories(fs::path(settingsPath()).parent_path());
    std::ofstream(settingsPath(), std::ios::binary) << settingsText;
    const std::string journalPath = fs::absolute("run.journal").string();

    // The won race of the race journeys, then a volume step on the menu.
    JournalBuilder j(1000, 20);
    PointerPath pointer(j);
    pointer.clickAt(800, 345);
    j.frames(1).tap(SCAN_ENTER).hold(SCAN_UP).frames(80);
    j.lift(SCAN_UP).step(1000).frames(350);
    j.step(20).frames(3).type("Zarvola 7").frames(2);
    pointer.moveTo(800, 675);
    j.frames(1).holdMouse(0).frames(1).liftMouse(0).frames(4);
    j.step(300).tap(SCAN_MINUS).frames(3);

    // The pipe carries the child's stderr to the parent, which is the only place the messages are
    // checked.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The game runs in a forked child so the file-size limit and the game's global state never
    // reach the test process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ends[0]);
        dup2(ends[1], 2);
        // With a zero RLIMIT_FSIZE, every write that would grow a file fails. By default that also
        // raises SIGXFSZ, which would kill the child, and the status check below reports that
        // signal.
        const rlimit none = {0, 0};
        // A distinct exit code makes the status check fail if the limit could not be set.
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(90);
        setenv("ZARVOLA_JOURNAL", journalPath.c_str(), 1);
        bool won = false;
        uint32_t lastShownAt = 0;
        scriptLoad(j.journal());
        scriptOnFrameStart([&](int) {
            won = won || gameState == NAME_ENTRY;
            // A notice is printed once per new shownAtMs, so a notice that stays on screen over
            // many frames counts once.
            if (notice.shown && notice.shownAtMs != lastShownAt) {
                lastShownAt = notice.shownAtMs;
                std::fprintf(stderr, "notice: %s\n", notice.text);
            }
        });
        const int code = gameMain();
        std::fprintf(stderr, won ? "the race was won\n" : "the race was lost\n");
        // _exit leaves the child without running gtest's or the game's exit handlers in the copied
        // process.
        _exit(code);
    }
    // The parent must close its write end, or read() would never see end-of-file after the child
    // exits.
    close(ends[1]);
    std::string said;
    char chunk[4096];
    ssize_t got;
    while ((got = read(ends[0], chunk, sizeof chunk)) > 0) said.append(chunk, size_t(got));
    close(ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status)) : "") << "\n"
        << said;
    // Each message exactly once: the race was won once, and each failed store was reported once.
    EXPECT_EQ(count(said, "the race was won\n"), 1u) << said;
    EXPECT_EQ(count(said, "notice: Rekor kaydedilemedi\n"), 1u) << said;
    EXPECT_EQ(count(said, "notice: Settings could not be saved\n"), 1u) << said;
    EXPECT_EQ(count(said, "Could not write the journal"), 1u) << said;
    // The old files byte for byte, and nothing beside them.
    EXPECT_EQ(fileBytes("doku/skor.ytl"), std::vector<uint8_t>(record.begin(), record.end()));
    const std::vector<uint8_t> settingsBytes = fileBytes(settingsPath());
    EXPECT_EQ(std::string(settingsBytes.begin(), settingsBytes.end()), settingsText);
    // Nothing named ".new" may be left in the folder after a failed write.
    for (const auto& entry : fs::directory_iterator("doku"))
        EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();
    for (const auto& entry : fs::directory_iterator(fs::path(settingsPath()).parent_path()))
        EXPECT_EQ(entry.path().filename().string(), "settings.ini");
}
