// Checkpoints: the file and its damaged forms, arrivals, scoring order and the move to the next one.
#include "race/checkpoints.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "race/cues.h"
#include "race/opponents.h"
#include "race/race_world.h"
#include "race/random.h"
#include "race/taxi.h"

namespace {

// The bytes of a checkpoint file: count, the 50-slot head, then `trailing` records.
std::vector<unsigned char> checkpointFile(int32_t count, float headBase, int trailing, float trailingBase) {
    // The count is copied as its raw four bytes in host order, so the loader reads back exactly
    // the int32_t written here, including negative and huge values.
    std::vector<unsigned char> bytes(sizeof count);
    std::memcpy(bytes.data(), &count, sizeof count);
    // put appends one point as three floats (base + i, i, base - i), so each slot shows both its
    // block and its index: head slot 3 is (103, 3, 97) and trailing record 3 is (5003, 3, 4997).
    auto put = [&bytes](float base, int i) {
        const float xyz[3] = {base + float(i), float(i), base - float(i)};
        const unsigned char* raw = reinterpret_cast<const unsigned char*>(xyz);
        bytes.insert(bytes.end(), raw, raw + sizeof xyz);
    };
    // The head always fills every slot whatever the count says, and the number of trailing records
    // is chosen separately, so a case can write more or fewer records than its count; a count-0
    // file is 4 + 50·12 = 604 bytes.
    for (int i = 0; i < CHECKPOINT_SLOTS; ++i) put(headBase, i);
    for (int i = 0; i < trailing; ++i) put(trailingBase, i);
    return bytes;
}

// The process id in the name keeps parallel test processes apart; an empty vector still creates a
// zero-length file, which the "empty" case needs.
std::string writeFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    const std::string path = ::testing::TempDir() + "zarvola_" + std::to_string(getpid()) + "_" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

// One row of the file table: missing makes the test pass a path that does not exist instead of
// writing bytes, and count is compared only when accepted is true.
struct FileCase {
    const char* name;
    std::vector<unsigned char> bytes;
    bool missing;
    bool accepted;
    int32_t count;  // when accepted
};

// gtest prints a failing parameter through this overload, so a failure shows the case name instead
// of the byte vector.
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckpointFile : public ::testing::TestWithParam<FileCase> {
protected:
    RaceWorld world;
};

// initCheckpoints runs first so that every slot starts at zero; the load then has to be all or
// nothing, and a rejected file must not leave even a partly read head behind.
TEST_P(CheckpointFile, IsTakenWholeOrLeavesTheZeroedSlots) {
    const FileCase& c = GetParam();
    initCheckpoints(world);  // no doku/ in the test's folder: all slots zero
    const std::string path = c.missing ? std::string("no/such/check.p") : writeFile(c.name, c.bytes);
    // The file is removed right after the load so the next case with a new name starts from a
    // clean temp folder.
    EXPECT_EQ(loadCheckpointFile(world.checkpointTracker, path.c_str()), c.accepted);
    std::remove(path.c_str());
    // A rejected file must change nothing: count stays 0 and every slot keeps the zero from
    // initCheckpoints, even when the head was complete and only the trailing part was bad.
    if (!c.accepted) {
        EXPECT_EQ(world.checkpointTracker.count, 0);
        for (const CheckpointPoint& p : world.checkpointTracker.points) {
            EXPECT_EQ(p.x, 0.0f);
            EXPECT_EQ(p.y, 0.0f);
            EXPECT_EQ(p.z, 0.0f);
        }
        return;
    }
    EXPECT_EQ(world.checkpointTracker.count, c.count);
    // For count_3, slot 1 reads (5001, 1, 4999) from the trailing block and slot 3 keeps the
    // head's (103, 3, 97).
    for (int i = 0; i < CHECKPOINT_SLOTS; ++i) {
        // Trailing records overwrite the first `count` slots; the rest keep the head.
        const float base = i < c.count ? 5000.0f : 100.0f;
        EXPECT_EQ(world.checkpointTracker.points[i].x, base + float(i)) << "slot " << i;
        EXPECT_EQ(world.checkpointTracker.points[i].y, float(i)) << "slot " << i;
        EXPECT_EQ(world.checkpointTracker.points[i].z, base - float(i)) << "slot " << i;
    }
}

// The vector is taken by value, so the builder's result is copied and then cut to the given size.
std::vector<unsigned char> truncated(std::vector<unsigned char> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// extra_bytes_after writes 9 records for a count of 2, and the expectations show records past the
// count are not applied; short_trailing is 604 + 35 bytes, one byte short of the 604 + 36 that
// three 12-byte records need; count_huge supplies a single record for a count near 2^31.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckpointFile,
    ::testing::Values(
        FileCase{"count_0", checkpointFile(0, 100.0f, 0, 0.0f), false, true, 0},
        FileCase{"count_3", checkpointFile(3, 100.0f, 3, 5000.0f), false, true, 3},
        FileCase{"count_50", checkpointFile(50, 100.0f, 50, 5000.0f), false, true, 50},
        FileCase{"extra_bytes_after", checkpointFile(2, 100.0f, 9, 5000.0f), false, true, 2},
        FileCase{"missing", {}, true, false, 0}, FileCase{"empty", {}, false, false, 0},
        FileCase{"short_head", truncated(checkpointFile(0, 100.0f, 0, 0.0f), 603), false, false, 0},
        FileCase{"short_trailing", truncated(checkpointFile(3, 100.0f, 3, 5000.0f), 604 + 35), false, false,
                 0},
        FileCase{"count_51", checkpointFile(51, 100.0f, 51, 5000.0f), false, false, 0},
        FileCase{"count_negative", checkpointFile(-1, 100.0f, 0, 0.0f), false, false, 0},
        FileCase{"count_huge", checkpointFile(0x7FFFFFFF, 100.0f, 1, 5000.0f), false, false, 0}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// The file is placed at CHECKPOINT_PATH below a fresh folder, and the test changes into that
// folder so initCheckpoints finds it by its relative path.
TEST(CheckpointStartUp, InitReadsTheFileFromTheWorkingFolder) {
    RaceWorld world;
    const std::string dir = ::testing::TempDir() + "zarvola_startup_" + std::to_string(getpid());
    std::error_code error;
    std::filesystem::create_directories(dir + "/doku/harita", error);
    ASSERT_FALSE(error) << error.message();
    const std::string written = writeFile("init.p", checkpointFile(1, 100.0f, 1, 5000.0f));
    // writeFile always writes into the temp folder under a prefixed name, so the file is renamed
    // into the doku/harita tree afterwards.
    ASSERT_EQ(std::rename(written.c_str(), (dir + "/" + CHECKPOINT_PATH).c_str()), 0);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // These values differ from the start values, so the expectations below prove that
    // initCheckpoints resets the tracker and does not only zero the points.
    world.checkpointTracker.state = CHECKPOINT_OPPONENT_ARRIVED;
    world.checkpointTracker.current = 7;
    initCheckpoints(world);
    EXPECT_EQ(world.checkpointTracker.state, CHECKPOINT_WATCHING);
    EXPECT_EQ(world.checkpointTracker.current, 0);
    EXPECT_EQ(world.checkpointTracker.radius, 10.0f);
    EXPECT_EQ(world.checkpointTracker.arrivingOpponent, -1);
    EXPECT_EQ(world.checkpointTracker.playerWins, 1);
    EXPECT_EQ(world.checkpointTracker.count, 1);
    // Slot 0 is active and holds the single trailing record (5000 + 0), while slot 1 keeps the
    // head's 100 + 1 because the count is only 1.
    EXPECT_EQ(activeCheckpoint(world).x, 5000.0f);
    EXPECT_EQ(world.checkpointTracker.points[1].x, 101.0f);
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);  // Windows removes no folder that is in use
    std::filesystem::remove_all(dir, error);
    EXPECT_FALSE(error) << error.message();
}

// Slot i sits at (1000·i, 7, 500) and current is 2, so the active checkpoint is at (2000, 500) in
// x and z.
class Arrivals : public ::testing::Test {
protected:
    RaceWorld world;
    void SetUp() override {
        initCheckpoints(world);
        for (int i = 0; i < CHECKPOINT_SLOTS; ++i)
            world.checkpointTracker.points[i] = {1000.0f * i, 7.0f, 500.0f};
        world.checkpointTracker.current = 2;
        setupTaxi(world, world.playerTaxi);
        setupOpponents(world);
        // Everyone well away from the active checkpoint at (2000, 500).
        world.playerTaxi.x = -1000.0f;
        // setupOpponents spaces the drivers from x 60 to 360, so after the shift they are between
        // -940 and -640, far more than 40 from x 2000.
        for (Opponent& entry : world.opponentTable.entries) entry.taxi.x -= 1000.0f;
    }
    Taxi& opponent(int i) { return world.opponentTable.entries[i].taxi; }
    // The car is offset only along x, so its distance from the checkpoint is exactly |distance|; y
    // keeps whatever setupTaxi gave it.
    void placeAt(Taxi& taxi, float distance) {
        taxi.x = 2000.0f + distance;
        taxi.z = 500.0f;
    }
    CueQueue cues;  // the swishes the arrival steps queued
};

// The state is reset on each pass because an arrival leaves the tracker in PLAYER_ARRIVED, and in
// that state the next case would not be checked; exactly 40 does not count.
TEST_F(Arrivals, ArrivalIsStrictlyCloserThanForty) {
    struct Case {
        float distance;
        bool arrives;
    };
    for (const Case& c : {Case{39.9f, true}, Case{40.0f, false}, Case{-39.9f, true}, Case{0.0f, true}}) {
        world.checkpointTracker.state = CHECKPOINT_WATCHING;
        placeAt(world.playerTaxi, c.distance);
        stepCheckpoints(world, cues);
        EXPECT_EQ(world.checkpointTracker.state, c.arrives ? CHECKPOINT_PLAYER_ARRIVED : CHECKPOINT_WATCHING)
            << "distance " << c.distance;
    }
}

// With random state 1 the move's first draw is 41, and 41 % 48 = 41 differs from the current 2, so
// that draw stands with no second one.
TEST_F(Arrivals, AnArrivalScoresInTheNextFrameAndMovesTheCheckpointInTheThird) {
    placeAt(world.playerTaxi, 10.0f);
    world.randomState = 1;
    const uint32_t stateBefore = world.randomState;
    stepCheckpoints(world, cues);
    EXPECT_EQ(world.playerTaxi.checkpoints, 0);
    EXPECT_EQ(world.checkpointTracker.current, 2);
    EXPECT_EQ(cues.count, 0);
    stepCheckpoints(world, cues);
    EXPECT_EQ(world.playerTaxi.checkpoints, 1);
    ASSERT_EQ(cues.count, 1);  // the score's swish
    EXPECT_EQ(cues.cues[0], RACE_CUE_SWISH);
    EXPECT_EQ(world.checkpointTracker.state, CHECKPOINT_MOVE);
    EXPECT_EQ(world.checkpointTracker.current, 2);
    // The scoring frame takes no draw; only the CHECKPOINT_MOVE frame advances the random state.
    EXPECT_EQ(world.randomState, stateBefore);
    stepCheckpoints(world, cues);
    EXPECT_EQ(world.checkpointTracker.state, CHECKPOINT_WATCHING);
    EXPECT_EQ(world.checkpointTracker.current, 41);  // the first draw, 41 % 48
    // Still parked on the old place: no second score now that the checkpoint is elsewhere.
    stepCheckpoints(world, cues);
    EXPECT_EQ(world.checkpointTracker.state, CHECKPOINT_WATCHING);
    EXPECT_EQ(world.playerTaxi.checkpoints, 1);
}

// All three cars are within 40, yet the recorded arrival is opponent 3, farther away than both
// opponent 1 and the player: an arriving opponent takes precedence over the player, and the larger
// index over the smaller.
TEST_F(Arrivals, TheHighestArrivingOpponentTakesTheCheckpointOverThePlayer) {
    placeAt(world.playerTaxi, 5.0f);
    placeAt(opponent(1), -5.0f);
    placeAt(opponent(3), 20.0f);
    stepCheckpoints(world, cues);
    EXPECT_EQ(world.checkpointTracker.state, CHECKPOINT_OPPONENT_ARRIVED);
    EXPECT_EQ(world.checkpointTracker.arrivingOpponent, 3);
    stepCheckpoints(world, cues);
    EXPECT_EQ(opponent(3).checkpoints, 1);
    EXPECT_EQ(opponent(1).checkpoints, 0);
    EXPECT_EQ(world.playerTaxi.checkpoints, 0);
}

// Half a unit above the ground is enough to block the player's arrival, and the same holds for
// opponent 4 at height 30.
TEST_F(Arrivals, CarsInTheAirDoNotArrive) {
    placeAt(world.playerTaxi, 0.0f);
    world.playerTaxi.y = 0.5f;
    placeAt(opponent(4), 0.0f);
    opponent(4).y = 30.0f;
    stepCheckpoints(world, cues);
    EXPECT_EQ(world.checkpointTracker.state, CHECKPOINT_WATCHING);
}

// In CHECKPOINT_MOVE the step only draws the new index and returns to watching; the player
// standing within 40 of a checkpoint position is not scored in that frame.
TEST_F(Arrivals, NoArrivalIsWatchedForWhileScoringOrMoving) {
    world.checkpointTracker.state = CHECKPOINT_MOVE;
    world.checkpointTracker.current = 5;
    placeAt(world.playerTaxi, 0.0f);  // at the old place, not the new one
    world.randomState = 1;            // draws 41 % 48 = 41
    stepCheckpoints(world, cues);
    EXPECT_EQ(world.checkpointTracker.current, 41);
    EXPECT_EQ(world.checkpointTracker.state, CHECKPOINT_WATCHING);
    EXPECT_EQ(world.playerTaxi.checkpoints, 0);
    world.checkpointTracker.state = CheckpointState(3);  // an unknown state does nothing
    stepCheckpoints(world, cues);
    EXPECT_EQ(world.checkpointTracker.state, 3);
}

// moveCheckpoint takes draw % 48 and draws once more only when that equals the current index; from
// current 41 the first draw repeats it, and the second, 18467 % 48 = 35, is kept.
TEST(MoveCheckpoint, ARepeatedIndexIsDrawnOnceMoreAndTheSecondDrawStands) {
    RaceWorld world;
    // From random state 1 the draws are 41, 18467, 6334, 26500: modulo 48, 41, 35, 46, 4.
    struct Case {
        int32_t current;
        uint32_t stateBefore;
        int32_t expected;
        int draws;
    };
    for (const Case& c : {Case{0, 1u, 41, 1}, Case{41, 1u, 35, 2}, Case{35, 1u, 41, 1}}) {
        world.checkpointTracker.current = c.current;
        world.randomState = c.stateBefore;
        moveCheckpoint(world);
        EXPECT_EQ(world.checkpointTracker.current, c.expected) << "from " << c.current;
        uint32_t replay = c.stateBefore;
        // Replaying the same multiply-add from the start state counts exactly how many draws
        // moveCheckpoint used.
        for (int i = 0; i < c.draws; ++i) replay = replay * 214013u + 2531011u;
        EXPECT_EQ(world.randomState, replay) << "from " << c.current;
    }
}

// The search walks the random sequence one draw at a time until two consecutive draws agree modulo
// 48, then starts moveCheckpoint from that state with that value as current; both draws then
// repeat the index and it stays unchanged.
TEST(MoveCheckpoint, BothDrawsEqualToTheOldIndexKeepIt) {
    RaceWorld world;
    // Search a random state whose next two draws modulo 48 agree, then make that value current.
    uint32_t state = 1;
    for (int tries = 0; tries < 100000; ++tries) {
        world.randomState = state;
        const int32_t a = nextRandom(world) % 48;
        const uint32_t afterFirst = world.randomState;
        const int32_t b = nextRandom(world) % 48;
        if (a == b) {
            world.randomState = state;
            world.checkpointTracker.current = a;
            moveCheckpoint(world);
            EXPECT_EQ(world.checkpointTracker.current, a);
            return;
        }
        state = afterFirst;
    }
    FAIL() << "no repeated pair found";
}

// Over 5000 moves from state 1 the index must always fall in [0, CHECKPOINT_CHOICES) and must
// reach every value there; the slots from CHECKPOINT_CHOICES up to CHECKPOINT_SLOTS - 1 are never
// chosen, and each ASSERT stops the test before an out-of-range index could be written into seen.
TEST(MoveCheckpoint, OnlyTheFirstFortyEightSlotsBecomeActive) {
    RaceWorld world;
    initCheckpoints(world);
    world.randomState = 1;
    bool seen[CHECKPOINT_SLOTS] = {};
    for (int i = 0; i < 5000; ++i) {
        moveCheckpoint(world);
        ASSERT_GE(world.checkpointTracker.current, 0);
        ASSERT_LT(world.checkpointTracker.current, CHECKPOINT_CHOICES);
        seen[world.checkpointTracker.current] = true;
    }
    for (int i = 0; i < CHECKPOINT_CHOICES; ++i) EXPECT_TRUE(seen[i]) << "slot " << i;
}

// Each step adds 20·dt and subtracts 360 once if the result exceeds 360: 355 + 10 = 365 becomes 5,
// 340 + 20 stays at 360, and 350 + 1200 = 1550 becomes 1190, still above 360.
TEST(MarkerSpin, TurnsTwentyDegreesPerSecondAndWrapsOnce) {
    RaceWorld world;
    struct Case {
        float before, dt, after;
    };
    for (const Case& c : {Case{0.0f, 0.5f, 10.0f}, Case{355.0f, 0.5f, 5.0f}, Case{340.0f, 1.0f, 360.0f},
                          Case{350.0f, 60.0f, 1550.0f - 360.0f}}) {
        world.markerSpin = c.before;
        spinMarker(world, c.dt);
        EXPECT_EQ(world.markerSpin, c.after) << c.before << " + " << c.dt;
    }
}

}  // namespace
