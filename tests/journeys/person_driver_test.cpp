// A driver that sees the race a human reaction time late, but brakes, taps and swerves round mines as an
// attentive person does, wins most of the first races of a session on the generated town.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "journeys/journey.h"
#include "race/opponents.h"
#include "race/race_clock.h"
#include "race/taxi.h"
#include "shell/game_state.h"
#include "support/race_drivers.h"

namespace {

class PersonDriver : public JourneyTest {};

TEST_F(PersonDriver, ReactingAQuarterSecondLateItWinsThreeOfTheFirstFiveRaces) {
    constexpr int RACES = 5;
    AttentiveDriver person;
    SessionOptions options;
    options.races = RACES;
    options.fps = 30;
    options.delayMs = 250;
    const std::vector<RaceCounts> counts = playRaces(options, std::ref(person));
    ASSERT_EQ(counts.size(), size_t(RACES)) << "the session did not play its races to the end";
    int wins = 0;
    std::string standings;
    for (size_t race = 0; race < counts.size(); ++race) {
        const RaceCounts& c = counts[race];
        wins += c.won();
        standings += "race " + std::to_string(race + 1) + ": player " + std::to_string(c.player) +
                     ", best opponent " + std::to_string(c.best()) + "\n";
        EXPECT_GT(c.player, 0) << "race " << race + 1 << ": never reached a checkpoint";
    }
    std::printf("%s", standings.c_str());
    RecordProperty("standings", standings);
    EXPECT_GE(wins, 3) << standings;
}

// The sessions above step only the race's simulation; here a stretch of races is played both ways,
// and every car must be in the same place after every race frame.
TEST_F(PersonDriver, SteppingOnlyTheSimulationPlaysTheRaceExactlyAsTheWholeGameLoop) {
    struct Trace {
        std::vector<float> values;
        void record() {
            values.insert(values.end(),
                          {raceWorld.playerTaxi.x, raceWorld.playerTaxi.z, raceWorld.playerTaxi.heading,
                           raceWorld.playerTaxi.y, float(raceWorld.playerTaxi.checkpoints),
                           raceWorld.raceClock.remaining});
            for (const Opponent& o : raceWorld.opponentTable.entries)
                values.insert(values.end(), {o.taxi.x, o.taxi.z, float(o.taxi.checkpoints)});
        }
    };
    Trace traces[2];
    const RaceStepping steppings[2] = {RaceStepping::WHOLE_FRAMES, RaceStepping::SIMULATION_ONLY};
    for (int i = 0; i < 2; ++i) {
        // Each way in its own process: the game keeps its state in globals, set once at start-up.
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            Trace trace;
            AttentiveDriver person;
            SessionOptions options;
            options.races = 1;
            options.delayMs = 250;
            options.stepping = steppings[i];
            options.raceFrameLimit = 1500;  // 50 s of racing: checkpoints scored, mines met
            options.afterRaceFrame = [&trace](int) { trace.record(); };
            playRaces(options, std::ref(person));
            const size_t bytes = trace.values.size() * sizeof(float);
            const bool sent = write(pipeEnds[1], trace.values.data(), bytes) == ssize_t(bytes);
            _exit(sent ? 0 : 1);
        }
        close(pipeEnds[1]);
        float value;
        while (read(pipeEnds[0], &value, sizeof value) == ssize_t(sizeof value))
            traces[i].values.push_back(value);
        close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(traces[0].values.size(), size_t(1500) * (6 + 3 * OPPONENT_SLOTS));
    ASSERT_EQ(traces[1].values.size(), traces[0].values.size());
    for (size_t k = 0; k < traces[0].values.size(); ++k)
        ASSERT_EQ(traces[0].values[k], traces[1].values[k])
            << "race frame " << k / (6 + 3 * OPPONENT_SLOTS) + 1;
    // The stretch held scoring, not only driving.
    const size_t last = traces[0].values.size() - (6 + 3 * OPPONENT_SLOTS);
    float scored = traces[0].values[last + 4];
    for (int i = 0; i < OPPONENT_SLOTS; ++i) scored += traces[0].values[last + 6 + 3 * size_t(i) + 2];
    EXPECT_GT(scored, 0.0f);
}

}  // namespace
