// Whole races through the real loop: scripted journals, and a 350-second race steered toward the checkpoints.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gl_window.h"
#include "platform/script.h"
#include "race/checkpoints.h"
#include "race/mines.h"
#include "race/opponents.h"
#include "race/race_clock.h"
#include "race/random.h"
#include "race/taxi.h"
#include "scene/camera.h"
#include "shell/game_state.h"
#include "shell/race_screen.h"
#include "shell/startup.h"
#include "support/game_run.h"
#include "support/journal_builder.h"
#include "support/race_drivers.h"

namespace {

constexpr uint32_t FRAME_MS = 20;

// A working folder of its own with a checkpoint file of 50 places spread over the map.
class RaceFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ::testing::TempDir() + "zarvola_race_" + std::to_string(getpid());
        ASSERT_EQ(std::system(("mkdir -p " + dir + "/doku/harita").c_str()), 0);
        std::FILE* file = std::fopen((dir + "/doku/harita/check.p").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const int32_t count = 0;  // the places stand in the head
        std::fwrite(&count, sizeof count, 1, file);
        for (int i = 0; i < CHECKPOINT_SLOTS; ++i) {
            const float point[3] = {-1800.0f + float((i * 1237) % 7400), 10.0f,
                                    -2500.0f + float((i * 2851) % 10300)};
            std::fwrite(point, sizeof point, 1, file);
        }
        std::fclose(file);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override { EXPECT_EQ(std::system(("rm -rf " + dir).c_str()), 0); }
    std::string dir;
};

class RaceEnd : public RaceFolder, public ::testing::WithParamInterface<int> {};

// One frame per real second: the clock runs out in the 350th race frame.
TEST_P(RaceEnd, TimeUpInTheFrameOfAnEscapeReleaseEndsTheRaceInsteadOfPausing) {
    const int releaseRaceFrame = GetParam();
    JournalBuilder j(1000, 1000);
    j.tap(SCAN_ENTER).frames(1);  // frames 0-1 in the menu, frame 2 is NEW_RACE
    j.frames(releaseRaceFrame - 2).tap(SCAN_ESCAPE).frames(3);
    GameRun run = runGame(j.journal());
    const int releaseFrame = 2 + releaseRaceFrame;
    ASSERT_GT(int(run.statesBeforeFrame.size()), releaseFrame + 1);
    EXPECT_EQ(run.statesBeforeFrame[3], RACING);
    EXPECT_EQ(run.statesBeforeFrame[releaseFrame], RACING);
    if (releaseRaceFrame == 350) {
        EXPECT_EQ(run.statesBeforeFrame[releaseFrame + 1], RACE_END);
        EXPECT_EQ(raceWorld.raceClock.remaining, 0.0f);
    } else {
        EXPECT_EQ(run.statesBeforeFrame[releaseFrame + 1], PAUSED);
        EXPECT_EQ(raceWorld.raceClock.remaining, float(350 - releaseRaceFrame));
    }
}

INSTANTIATE_TEST_SUITE_P(ReleaseFrames, RaceEnd, ::testing::Values(349, 350));

TEST_F(RaceFolder, HoldingUpThroughTheLoopDrivesThePlayerAndTheClockReadsThreeFortyNine) {
    JournalBuilder j(1000, FRAME_MS);
    j.tap(SCAN_ENTER).frames(1).hold(SCAN_UP).frames(50);
    GameRun run = runGame(j.journal());
    EXPECT_EQ(withoutRepeats(run.statesBeforeFrame), (std::vector<int32_t>{MENU, NEW_RACE, RACING}));
    EXPECT_EQ(raceWorld.raceClock.remaining, 349.0f);  // 50 frames of 20 ms: only the first frame's tick
    EXPECT_LT(raceWorld.playerTaxi.speedX, -200.0f);
    EXPECT_LT(raceWorld.playerTaxi.z, 0.0f);
    // The opponents chase the first checkpoint of the file: they have left their places.
    for (const Opponent& entry : raceWorld.opponentTable.entries)
        EXPECT_NE(entry.taxi.speedX, 0.0f) << entry.name;
}

TEST_F(RaceFolder, LeftCtrlSlowsTheCarsFromTheFrameAfterItGoesDown) {
    JournalBuilder j(1000, FRAME_MS);
    j.tap(SCAN_ENTER).frames(1).hold(SCAN_UP).frames(10).hold(SCAN_LEFT_CTRL).frames(5);
    std::vector<float> speeds;  // the player's speedX after each drawn frame's physics
    scriptOnSwap([&speeds](int) { speeds.push_back(raceWorld.playerTaxi.speedX); });
    GameRun run = runGame(j.journal());
    scriptOnSwap(nullptr);
    // Swaps: two menu frames, then race frames 1 to 15 (Ctrl down from race frame 11).
    ASSERT_EQ(speeds.size(), 17u);
    auto gain = [&speeds](int raceFrame) {
        return speeds[size_t(raceFrame) + 1] - speeds[size_t(raceFrame)];
    };
    // Frame times come from float seconds of the clock, so they are 20 ms only to a few ulps.
    EXPECT_NEAR(gain(10), -300.0f * 0.02f, 1e-4f);
    EXPECT_NEAR(gain(11), -300.0f * 0.02f, 1e-4f);  // the frame that reads Ctrl still moves at full rate
    EXPECT_NEAR(gain(12), -300.0f * 0.002f, 1e-4f);
    EXPECT_NEAR(gain(15), -300.0f * 0.002f, 1e-4f);
}

TEST_F(RaceFolder, TheFrameThatReleasesEscapeStillStepsTheCarsThenThePauseHoldsThem) {
    JournalBuilder j(1000, FRAME_MS);
    j.tap(SCAN_ENTER)
        .frames(1)
        .hold(SCAN_UP)
        .frames(5)
        .hold(SCAN_ESCAPE)
        .frames(2)
        .lift(SCAN_ESCAPE)
        .frames(4);
    std::vector<float> speeds;  // after each drawn frame
    scriptOnSwap([&speeds](int) { speeds.push_back(raceWorld.playerTaxi.speedX); });
    GameRun run = runGame(j.journal());
    scriptOnSwap(nullptr);
    // Frames 3-7 race with Up, 8-9 also hold Escape, 10 releases it, 11-13 are paused.
    ASSERT_EQ(run.statesBeforeFrame.size(), 14u);
    EXPECT_EQ(run.statesBeforeFrame[10], RACING);
    EXPECT_EQ(run.statesBeforeFrame[11], PAUSED);
    // Swaps: menu frames 0 and 1, race frames 3 to 10 (swaps 2 to 9), pause frames 11 to 13.
    ASSERT_EQ(speeds.size(), 13u);
    EXPECT_LT(speeds[9], speeds[8]);  // the release frame accelerated
    EXPECT_EQ(speeds[12], speeds[9]);
}

// The keys of one frame, chosen from what the game shows before that frame: Enter to start the race,
// then the closed-loop driver.
JournalFrame chooseKeys(int frame) {
    JournalFrame keys;
    if (gameState == MENU) {
        if (frame == 0) keys.keyboard[SCAN_ENTER] = 0x80;  // released in frame 1: NEW_RACE
        return keys;
    }
    if (gameState == RACING) closedLoopKeys(lookAtRace(0), 0, &keys);
    return keys;
}

struct RaceResult {
    int32_t player = -1;
    int32_t opponents[OPPONENT_SLOTS] = {-1, -1, -1, -1, -1, -1};
    int32_t finalState = 0;
    int racingFrames = 0;
};

RaceResult currentResult(const std::vector<int32_t>& statesBeforeFrame) {
    RaceResult result;
    result.player = raceWorld.playerTaxi.checkpoints;
    for (int i = 0; i < OPPONENT_SLOTS; ++i)
        result.opponents[i] = raceWorld.opponentTable.entries[i].taxi.checkpoints;
    result.finalState = gameState;
    for (int32_t s : statesBeforeFrame) result.racingFrames += s == RACING;
    return result;
}

// Plays a race in closed loop, one pass of the game's loop per frame exactly as gameMain makes them,
// and records every frame it hands the platform. Stops two frames after the race is judged.
Journal driveRace(uint32_t stepMs, int maxFrames, RaceResult* result) {
    Journal recorded;
    std::vector<int32_t> states;
    uint32_t clockMs = 1000;
    JournalFrame frame = chooseKeys(0);
    frame.clockMs = clockMs;
    // Start-up reads the clock of the first frame, as it does in a replay.
    scriptLoad(Journal{{frame}});
    if (!startUp(1024, 768)) return recorded;
    int judgedAt = -1;
    for (int k = 0; k < maxFrames && (judgedAt < 0 || k < judgedAt + 2); ++k) {
        if (k > 0) {
            frame = chooseKeys(k);
            frame.clockMs = clockMs;
        }
        recorded.frames.push_back(frame);
        scriptLoad(Journal{{frame}});
        states.push_back(gameState);
        WindowEvent event;
        while (platformPollEvent(&event)) windowProc(event);
        runFrame();
        if (judgedAt < 0 && (gameState == NAME_ENTRY || gameState == GAME_OVER)) judgedAt = k;
        clockMs += stepMs;
    }
    *result = currentResult(states);
    return recorded;
}

constexpr int CARS = 1 + OPPONENT_SLOTS;  // the player, then the opponents in table order

// What a frame's checkpoint step sees as the frame begins.
struct FrameStart {
    int32_t state;
    float x[CARS], y[CARS], z[CARS], radius[CARS];
    int32_t checkpoints[CARS];
    CheckpointPoint active;
};

FrameStart frameStartNow() {
    FrameStart f;
    f.state = gameState;
    for (int car = 0; car < CARS; ++car) {
        const Taxi& taxi = car == 0 ? raceWorld.playerTaxi : raceWorld.opponentTable.entries[car - 1].taxi;
        f.x[car] = taxi.x, f.y[car] = taxi.y, f.z[car] = taxi.z, f.radius[car] = taxi.radius;
        f.checkpoints[car] = taxi.checkpoints;
    }
    f.active = activeCheckpoint(raceWorld);
    return f;
}

// The checkpoint rules applied to what every frame began with, frame by frame: an arrival is a car on
// the ground closer to the active checkpoint than its radius and the checkpoint's; it scores one point in
// the next frame, for the highest arriving opponent or else the player, and nothing arrives again until
// the checkpoint has moved, two frames after the arrival. No other count ever changes. Returns how
// many points were scored; every failure names its frame.
int checkScoringByTheRules(const std::vector<FrameStart>& frames) {
    int scored = 0;
    int watchingFrom = 0;   // the first frame in which arrivals are looked for again
    int scoringFrame = -1;  // the frame in which `scorer` gains its point
    int scorer = -1;
    for (size_t k = 0; k + 1 < frames.size(); ++k) {
        const FrameStart& now = frames[k];
        const bool racing = now.state == RACING;
        if (racing && int(k) >= watchingFrom) {
            int arriving = -1;
            for (int car = 0; car < CARS; ++car) {
                const float reach = ARRIVAL_RADIUS + now.radius[car];
                if (now.y[car] == 0.0f &&
                    groundDistance(now.x[car], now.z[car], now.active.x, now.active.z) < reach)
                    arriving = car;  // later entries take it over earlier ones, the player included
            }
            if (arriving >= 0) {
                scorer = arriving;
                scoringFrame = int(k) + 1;
                watchingFrom = int(k) + 3;
            }
        }
        for (int car = 0; car < CARS; ++car) {
            const int gain = frames[k + 1].checkpoints[car] - now.checkpoints[car];
            const int expected = racing && int(k) == scoringFrame && car == scorer ? 1 : 0;
            EXPECT_EQ(gain, expected) << "frame " << k << ", car " << car;
            if (gain != expected) return scored;  // one divergence is enough to read
            scored += gain;
        }
    }
    return scored;
}

std::string describe(const RaceResult& r) {
    std::string text = "player " + std::to_string(r.player) + ", opponents";
    for (int32_t count : r.opponents) text += " " + std::to_string(count);
    return text;
}

TEST_F(RaceFolder, AWholeRaceSteeredTowardTheCheckpointsEndsByTheClockAndIsJudgedByTheRules) {
    // 100 ms frames: 350 game seconds in about 3500 frames.
    constexpr uint32_t STEP_MS = 100;
    constexpr int MAX_FRAMES = 3600;
    const std::string journalPath = dir + "/race.journal";
    const std::string resultPath = dir + "/race.result";

    // The closed-loop drive runs in a child process, so that the replay below starts from load state.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RaceResult driven;
        const Journal journal = driveRace(STEP_MS, MAX_FRAMES, &driven);
        std::FILE* out = std::fopen(resultPath.c_str(), "wb");
        const bool written = out && std::fwrite(&driven, sizeof driven, 1, out) == 1;
        if (out) std::fclose(out);
        _exit(written && saveJournal(journal, journalPath) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the driving run failed";
    RaceResult driven;
    std::FILE* in = std::fopen(resultPath.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(std::fread(&driven, sizeof driven, 1, in), 1u);
    std::fclose(in);
    Journal journal;
    ASSERT_TRUE(loadJournal(&journal, journalPath));

    // The recorded journal replayed through the real loop, with what each frame began with.
    GameRun run;
    std::vector<FrameStart> starts;
    scriptLoad(journal);
    scriptOnFrameStart([&](int) {
        run.statesBeforeFrame.push_back(gameState);
        starts.push_back(frameStartNow());
    });
    run.exitCode = gameMain();
    scriptOnFrameStart(nullptr);
    starts.push_back(frameStartNow());  // what the last frame left
    const RaceResult replayed = currentResult(run.statesBeforeFrame);
    std::printf("race of 350 s in %u ms frames: %s\n", STEP_MS, describe(replayed).c_str());
    RecordProperty("standings", describe(replayed));

    // Whole seconds: the first race frame ticks, then every tenth frame, so 1 + 349 · 10 race frames.
    EXPECT_EQ(replayed.racingFrames, 3491);
    EXPECT_EQ(raceWorld.raceClock.remaining, 0.0f);
    const std::vector<int32_t> flow = withoutRepeats(run.statesBeforeFrame);
    ASSERT_GE(flow.size(), 5u);
    EXPECT_EQ(std::vector<int32_t>(flow.begin(), flow.begin() + 4),
              (std::vector<int32_t>{MENU, NEW_RACE, RACING, RACE_END}));
    bool playerWins = true;
    for (int32_t count : replayed.opponents) playerWins = playerWins && count <= replayed.player;
    EXPECT_EQ(flow[4], playerWins ? NAME_ENTRY : GAME_OVER);
    EXPECT_EQ(raceWorld.checkpointTracker.playerWins, playerWins ? 1 : 0);

    // The replay is the drive, frame for frame.
    EXPECT_EQ(describe(replayed), describe(driven));
    EXPECT_EQ(replayed.racingFrames, driven.racingFrames);
    EXPECT_EQ(replayed.finalState, driven.finalState);
    int total = replayed.player;
    for (int32_t count : replayed.opponents) total += count;
    EXPECT_GT(total, 0);
    EXPECT_GT(replayed.player, 0) << "the steering never reached a checkpoint";
    // Every point of the standings was scored by the rules, and only those points.
    EXPECT_EQ(checkScoringByTheRules(starts), total);
}

}  // namespace
