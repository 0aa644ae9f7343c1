// A journal keeps the key bindings its run played with: a run recorded with the player's own [keys]
// replays alike where the settings hold other keys or none (the replay tool's empty settings folder).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "input/bindings.h"
#include "platform/journal.h"
#include "platform/script.h"
#include "race/taxi.h"
#include "shell/game_state.h"
#include "shell/settings.h"
#include "support/journal_builder.h"

namespace {
namespace fs = std::filesystem;

constexpr int SCAN_Q = 16;
constexpr int SCAN_E = 18;

void writeSettings(const std::string& text) {
    fs::create_directories(fs::path(settingsPath()).parent_path());
    std::ofstream(settingsPath(), std::ios::binary | std::ios::trunc) << text;
}

// The player's taxi as each frame began, and whether a race was on.
struct Drive {
    std::vector<Taxi> taxis;
    std::vector<bool> racing;
};

Drive play(const Journal& journal) {
    Drive drive;
    scriptLoad(journal);
    scriptOnFrameStart([&drive](int) {
        drive.taxis.push_back(raceWorld.playerTaxi);
        drive.racing.push_back(gameState == RACING);
    });
    gameMain();
    scriptOnFrameStart(nullptr);
    return drive;
}

// play() in a child process, which leaves this one's globals as they were: a second run of the game in one
// process would start in the state the first one ended in.
Drive playApart(const Journal& journal) {
    Drive drive;
    int ends[2];
    if (pipe(ends) != 0) return drive;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const Drive played = play(journal);
        std::string bytes;
        for (size_t i = 0; i < played.taxis.size(); ++i) {
            bytes.append(reinterpret_cast<const char*>(&played.taxis[i]), sizeof(Taxi));
            bytes += char(played.racing[i]);
        }
        for (size_t at = 0; at < bytes.size();) {
            const ssize_t put = write(ends[1], bytes.data() + at, bytes.size() - at);
            if (put <= 0) _exit(1);
            at += size_t(put);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string bytes;
    char buffer[4096];
    ssize_t got;
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(got));
    close(ends[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return Drive();
    for (size_t at = 0; at + sizeof(Taxi) < bytes.size(); at += sizeof(Taxi) + 1) {
        Taxi taxi;
        std::memcpy(&taxi, bytes.data() + at, sizeof taxi);
        drive.taxis.push_back(taxi);
        drive.racing.push_back(bytes[at + sizeof(Taxi)] != 0);
    }
    return drive;
}

// Plays `keys` into a race with recording on, then replays the recording under `replaySettings`: every
// frame must find the player's taxi as the recorded run had it, and the taxi must have moved.
void recordAndReplay(const std::string& keys, const JournalBuilder& played,
                     const std::string& replaySettings) {
    const std::string path = testing::TempDir() + "journal_bindings_" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + ".journal";
    std::remove(path.c_str());
    writeSettings(keys);
    setenv("ZARVOLA_JOURNAL", path.c_str(), 1);
    const Drive recorded = playApart(played.journal());
    unsetenv("ZARVOLA_JOURNAL");
    ASSERT_EQ(recorded.taxis.size(), size_t(played.frameCount()));
    ASSERT_TRUE(recorded.racing.back());
    const Taxi& start = recorded.taxis.front();
    const Taxi& end = recorded.taxis.back();
    ASSERT_TRUE(end.x != start.x || end.z != start.z) << "the recorded run never drove";

    Journal journal;
    ASSERT_TRUE(loadJournal(&journal, path));
    EXPECT_FALSE(journal.bindings.empty());
    fs::remove(settingsPath());
    if (!replaySettings.empty()) writeSettings(replaySettings);
    const Drive replayed = play(journal);
    // The recording holds one frame more: the run's end.
    ASSERT_GE(replayed.taxis.size(), recorded.taxis.size());
    for (size_t i = 0; i < recorded.taxis.size(); ++i) {
        EXPECT_EQ(replayed.racing[i], recorded.racing[i]) << "frame " << i;
        ASSERT_EQ(std::memcmp(&replayed.taxis[i], &recorded.taxis[i], sizeof(Taxi)), 0)
            << "frame " << i << ": the replay parts from the recorded run (x " << replayed.taxis[i].x
            << " against " << recorded.taxis[i].x << ", speed " << replayed.taxis[i].speedX << " against "
            << recorded.taxis[i].speedX << ")";
    }
}

// Into a race, then `held` down for a while.
JournalBuilder raceHolding(std::initializer_list<int> held) {
    JournalBuilder j(1000, 20);
    j.tap(SCAN_ENTER).frames(5);
    for (int scan : held) j.hold(scan);
    j.frames(40);
    return j;
}
}  // namespace

// The accelerator moved to Q: under the defaults Q does nothing, so a replay with them stands still.
TEST(JournalBindings, AnAcceleratorMovedToAnotherKeyReplaysWithTheDefaultSettings) {
    recordAndReplay("[keys]\naccelerate = Q\n", raceHolding({SCAN_Q}), "");
}

// The arrows taken off the accelerator and the steering swapped: under the defaults Up drives and D
// steers the other way. The replay's own settings bind yet other keys, which it must not use either.
TEST(JournalBindings, KeysTakenOffAndSwappedReplayWhateverTheSettingsHold) {
    recordAndReplay("[keys]\naccelerate = W\nsteer_left = D\nsteer_right = A\n",
                    raceHolding({SCAN_UP, SCAN_W, SCAN_D}), "[keys]\naccelerate = E\nsteer_left = Q\n");
}

// A journal from before the bindings were kept replays with the settings in force, as it always did.
TEST(JournalBindings, AJournalWithoutBindingsPlaysWithTheSettings) {
    const JournalBuilder j = raceHolding({SCAN_E});
    ASSERT_TRUE(j.journal().bindings.empty());
    writeSettings("[keys]\naccelerate = E\n");
    const Drive rebound = playApart(j.journal());
    fs::remove(settingsPath());
    const Drive defaults = play(j.journal());
    ASSERT_TRUE(rebound.racing.back() && defaults.racing.back());
    EXPECT_NE(rebound.taxis.back().x, defaults.taxis.back().x) << "E drives only where the settings say so";
    EXPECT_EQ(defaults.taxis.back().x, defaults.taxis.front().x);
}

// The table as the journal keeps it reads back to the same table, whatever the player's file made of it.
TEST(JournalBindings, TheTableAsTextReadsBackToTheSameTable) {
    const char* files[] = {
        "",
        "[keys]\naccelerate = Q\n",
        "[keys]\nsteer_left = D, PadStickRight\nsteer_right = A\nhorn = Joy10, F12, KeypadEnter\n",
        "[keys]\nvolume_up = PadDown, MouseMiddle\nconfirm = Space, PadRightTrigger, Apostrophe, Grave\n",
        // A line the table refuses leaves its action on the defaults, and so does the text.
        "[keys]\nbrake = W\nnext_car = F11OrAltEnter\n",
    };
    for (const char* file : files) {
        const Bindings table = parseSettings(file, nullptr).keys;
        const std::string text = bindingText(table);
        std::vector<BindingProblem> problems;
        const Bindings back = readBindingText(text, &problems);
        EXPECT_TRUE(problems.empty()) << file << "\n" << text;
        for (int a = 0; a < ACTION_COUNT; ++a) {
            ASSERT_EQ(back.actions[a].count, table.actions[a].count) << file << ACTION_INFO[a].name;
            for (int i = 0; i < table.actions[a].count; ++i)
                EXPECT_EQ(back.actions[a].codes[i], table.actions[a].codes[i]) << file << ACTION_INFO[a].name;
        }
    }
}

// Lines a damaged journal's table cannot take are told on stderr, and their actions keep the defaults;
// the good ones hold (Q drives).
TEST(JournalBindings, ADamagedTableInAJournalFallsBackLineByLine) {
    Journal journal = raceHolding({SCAN_Q}).journal();
    journal.bindings = "accelerate = Q\nbrake = Rocket\n\x01\xFF=\n";
    testing::internal::CaptureStderr();
    const Drive drive = play(journal);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("The journal's key bindings, line 2: \"Rocket\" is not a key"), std::string::npos)
        << err;
    EXPECT_NE(err.find("The journal's key bindings, line 3:"), std::string::npos) << err;
    ASSERT_TRUE(drive.racing.back());
    EXPECT_NE(drive.taxis.back().x, drive.taxis.front().x);
}

// The browser's touch controls come in the keyboard snapshot: a race driven by the touch accelerator
// alone is recorded and replays alike on the desktop.
TEST(JournalBindings, ARaceDrivenByTheTouchAcceleratorReplaysAlike) {
    recordAndReplay("", raceHolding({TOUCH_SCAN_FIRST + 2}), "");
}
