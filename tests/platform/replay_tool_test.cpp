// The replay tool replays a run that changed a setting and won a race without touching the player's
// settings or record, and stops at once when it has no folder of its own to work in.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The player's game folder (assets linked, a record of their own) and settings, as the tool finds them.
struct PlayerFiles {
    // A folder of each case's own: ctest runs the cases side by side.
    fs::path root =
        fs::path(testing::TempDir()) /
        (std::string("replay_tool_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path game = root / "game";
    fs::path config = root / "config";
    fs::path record = game / "doku" / "skor.ytl";
    fs::path settings = config / "zarvola" / "settings.ini";
    std::string recordBytes = std::string(32, 'R');
    std::string settingsBytes = "fullscreen=1\n";

    PlayerFiles() {
        fs::remove_all(root);
        fs::create_directories(game / "doku");
        for (const fs::directory_entry& entry : fs::directory_iterator(std::getenv("ZARVOLA_ASSETS")))
            if (entry.path().filename() != "skor.ytl")
                fs::create_symlink(entry.path(), game / "doku" / entry.path().filename());
        writeFile(record, recordBytes);
        writeFile(settings, settingsBytes);
    }
};

struct ToolRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

ToolRun runTool(const PlayerFiles& files, const fs::path& journal, const std::string& tmpdir) {
    int ends[2];
    ToolRun run;
    if (pipe(ends) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], 1);
        dup2(ends[1], 2);
        close(ends[0]);
        if (chdir(files.game.c_str()) != 0) _exit(99);
        setenv("XDG_CONFIG_HOME", files.config.c_str(), 1);
        setenv("TMPDIR", tmpdir.c_str(), 1);
        // In a sanitizer build the tool's own exit would report the GL driver's memory, which the driver has
        // unloaded by then, so no suppression can name it; the game code's leaks are checked in process.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(ZARVOLA_REPLAY, ZARVOLA_REPLAY, journal.c_str(), static_cast<char*>(nullptr));
        _exit(98);
    }
    close(ends[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, size_t(got));
    close(ends[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

// A run that switches the window (which saves the settings), starts a race, leaves it from the pause
// screen at once (a tie at nothing each, which is a win), and saves a name with the record.
fs::path winningJournal(const fs::path& folder) {
    JournalBuilder j;
    PointerPath pointer(j);
    WindowEvent toggle = {};
    toggle.type = WINDOW_EVENT_TOGGLE_FULL_SCREEN;
    j.frames(1).tap(SCAN_ENTER).frames(3).tap(SCAN_ESCAPE).frames(1);
    pointer.clickAt(500, 350);  // "Back Menu" on the pause screen
    j.frames(2).type("WIN").frames(1);
    pointer.clickAt(800, 670);  // "OK"
    j.frames(3);
    Journal journal = j.journal();
    journal.frames[1].events.push_back(toggle);
    const fs::path path = folder / "win.journal";
    saveJournal(journal, path.string());
    return path;
}
}  // namespace

TEST(ReplayTool, AReplayedRunNeverWritesThePlayersSettingsOrRecord) {
    PlayerFiles files;
    const fs::path journal = winningJournal(files.root);
    const fs::path tmp = files.root / "tmp";
    fs::create_directories(tmp);
    const ToolRun run = runTool(files, journal, tmp.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The run went through the name entry and back to the menu (state 1), so it did save its record.
    EXPECT_NE(run.output.find("game state 1"), std::string::npos) << run.output;
    EXPECT_EQ(fileBytes(files.settings), files.settingsBytes);
    EXPECT_EQ(fileBytes(files.record), files.recordBytes);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(files.record)));
    EXPECT_EQ(std::distance(fs::directory_iterator(files.game), fs::directory_iterator()), 1)
        << "the game folder gained files";
    // Its own folder is gone afterwards.
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST(ReplayTool, WithNowhereToWorkItStopsWithOneLineAndTouchesNothing) {
    PlayerFiles files;
    const fs::path journal = winningJournal(files.root);
    writeFile(files.root / "plain_file", "x");
    const struct {
        const char* name;
        std::string tmpdir;
    } cases[] = {
        {"missing temporary folder", "/nonexistent"},
        {"temporary folder is a file", (files.root / "plain_file").string()},
        {"temporary folder takes no new folders", "/proc"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(files, journal, c.tmpdir);
        EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find("zarvola_replay: "), std::string::npos) << c.name << ": " << run.output;
        EXPECT_EQ(fileBytes(files.settings), files.settingsBytes) << c.name;
        EXPECT_EQ(fileBytes(files.record), files.recordBytes) << c.name;
    }
}
