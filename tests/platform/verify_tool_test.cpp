// The checking tool replays a journal with no display and no GL and prints one line of JSON: how the last
// won and stored race ended, or why the journal cannot be checked. It never touches the player's record.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/journal.h"
#include "screens/pointer_path.h"
#include "support/journal_builder.h"

namespace fs = std::filesystem;

namespace {
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A game folder of the case's own: the assets linked, a record of the player's.
struct GameFolder {
    fs::path root =
        fs::path(testing::TempDir()) /
        (std::string("verify_tool_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path record = root / "doku" / "skor.ytl";
    std::string recordBytes = std::string(36, 'R');

    GameFolder() {
        fs::remove_all(root);
        fs::create_directories(root / "doku");
        for (const fs::directory_entry& entry : fs::directory_iterator(std::getenv("ZARVOLA_ASSETS")))
            if (entry.path().filename() != "skor.ytl")
                fs::create_symlink(entry.path(), root / "doku" / entry.path().filename());
        std::ofstream(record, std::ios::binary) << recordBytes;
    }
};

struct ToolRun {
    int exitCode = -1;
    std::string out;  // the standard output alone
};

// Runs the tool with no display of any kind: no X, no Wayland, no SDL video driver chosen.
ToolRun runTool(const GameFolder& folder, const std::vector<std::string>& arguments) {
    int ends[2];
    ToolRun run;
    if (pipe(ends) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], 1);
        close(ends[0]);
        if (chdir(folder.root.c_str()) != 0) _exit(99);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> argv = {const_cast<char*>(ZARVOLA_VERIFY)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ZARVOLA_VERIFY, argv.data());
        _exit(98);
    }
    close(ends[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, size_t(got));
    close(ends[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

// A whole race at 20 ms a frame for its first 1.6 s, then a second a frame: the player takes the
// checkpoint ahead and coasts; one opponent takes one too, and a tie is the player's. Then "Zarvola 7"
// is stored with OK.
Journal wonRace() {
    JournalBuilder j(1000, 20);
    PointerPath pointer(j);
    j.frames(2).tap(SCAN_ENTER).hold(SCAN_UP).frames(80);
    j.lift(SCAN_UP).step(1000).frames(350);
    j.step(20).frames(3).type("Zarvola 7").frames(2);
    pointer.moveTo(800, 675);
    j.frames(1).holdMouse(0).frames(1).liftMouse(0).frames(4);
    return j.journal();
}

fs::path save(const GameFolder& folder, const Journal& journal, const char* name) {
    const fs::path path = folder.root / name;
    EXPECT_TRUE(saveJournal(journal, path.string()));
    return path;
}
}  // namespace

TEST(VerifyTool, AWonAndStoredRaceIsReportedInOneLine) {
    GameFolder folder;
    Journal journal = wonRace();
    journal.platform = "windows";
    const fs::path path = save(folder, journal, "won.journal");
    const ToolRun run = runTool(folder, {path.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << run.out;
    // "Zarvola 7" in hexadecimal.
    EXPECT_EQ(run.out.rfind("{\"ok\":true,\"won\":true,\"recordSaved\":true,\"name\":\"5a6172766f6c612037\","
                            "\"player\":1,\"opponents\":[",
                            0),
              0u)
        << run.out;
    // Of the six opponents only Zembo reached a checkpoint.
    EXPECT_NE(run.out.find("{\"name\":\"Zembo\",\"checkpoints\":1}"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("{\"name\":\"Zambilo\",\"checkpoints\":0}"), std::string::npos) << run.out;
    size_t opponents = 0;
    for (size_t at = run.out.find("\"checkpoints\":"); at != std::string::npos;
         at = run.out.find("\"checkpoints\":", at + 1))
        ++opponents;
    EXPECT_EQ(opponents, 6u) << run.out;
    EXPECT_NE(run.out.find("\"frames\":" + std::to_string(journal.frames.size()) + ","), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"platform\":\"windows\","), std::string::npos) << run.out;
    // 350 seconds of the journal's clock from the first race frame to the one that found the time up.
    const size_t ms = run.out.find("\"raceMilliseconds\":");
    ASSERT_NE(ms, std::string::npos) << run.out;
    const long raceMs = std::strtol(run.out.c_str() + ms + 19, nullptr, 10);
    EXPECT_GE(raceMs, 349000);
    EXPECT_LE(raceMs, 351000);
    // The player's record is as it was; the run's own went to the tool's folder.
    EXPECT_EQ(fileBytes(folder.record), folder.recordBytes);
}

// A race lost, or won but left without storing the name, is reported as such; an older journal's
// platform is unknown.
TEST(VerifyTool, ARaceNotStoredIsReportedAsNotSaved) {
    GameFolder folder;
    Journal journal = wonRace();
    // Cut before the OK: the name was typed, never stored.
    journal.frames.resize(journal.frames.size() - 8);
    const fs::path path = save(folder, journal, "unsaved.journal");
    const ToolRun run = runTool(folder, {path.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.rfind("{\"ok\":true,\"won\":true,\"recordSaved\":false,\"name\":\"\",\"player\":1,", 0),
              0u)
        << run.out;
    EXPECT_NE(run.out.find("\"platform\":\"unknown\","), std::string::npos) << run.out;
    EXPECT_EQ(fileBytes(folder.record), folder.recordBytes);
}

TEST(VerifyTool, AJournalItCannotCheckIsRefusedWithAReason) {
    GameFolder folder;
    std::ofstream(folder.root / "garbage.journal", std::ios::binary) << "ZVJOURN7 not really";
    Journal rebound = wonRace();
    rebound.bindings = "accelerate = NoSuchKey\n";
    const fs::path reboundPath = save(folder, rebound, "rebound.journal");
    const fs::path wonPath = save(folder, wonRace(), "won.journal");
    const size_t frames = wonRace().frames.size();
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* reason;
    } cases[] = {
        {"not a journal", {(folder.root / "garbage.journal").string()}, "cannot be read"},
        {"missing", {(folder.root / "missing.journal").string()}, "cannot be read"},
        {"bindings the game cannot read", {reboundPath.string()}, "key bindings cannot be read"},
        {"more frames than allowed",
         {"--max-frames", std::to_string(frames - 1), wonPath.string()},
         "more than"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(folder, c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.name;
        EXPECT_EQ(run.out.rfind("{\"ok\":false,\"reason\":\"", 0), 0u) << c.name << ": " << run.out;
        EXPECT_NE(run.out.find(c.reason), std::string::npos) << c.name << ": " << run.out;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << c.name << ": " << run.out;
    }
    // Exactly as many frames as allowed is checked.
    const ToolRun run = runTool(folder, {"--max-frames", std::to_string(frames), wonPath.string()});
    EXPECT_EQ(run.out.rfind("{\"ok\":true,", 0), 0u) << run.out;
    EXPECT_EQ(fileBytes(folder.record), folder.recordBytes);
}
