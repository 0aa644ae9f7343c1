// The race store on SQLite and on a real PostgreSQL (when ZARVOLA_TEST_POSTGRES names one): migrations,
// duplicates, claims that only one worker gets, claims taken back from a board that stopped, results
// written only by the claim's holder, and the ranking.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "board/race_store.h"

namespace {
namespace fs = std::filesystem;

// For PostgreSQL, the address in ZARVOLA_TEST_POSTGRES, or empty when it is unset, which SetUp
// turns into a skip. For SQLite, a file of the test's own in the temp folder, with its -wal and
// -shm companions removed so that nothing from an earlier run is left.
std::string storeAddress(const std::string& kind, const std::string& name) {
    if (kind == "PostgreSQL") {
        const char* address = std::getenv("ZARVOLA_TEST_POSTGRES");
        return address ? address : "";
    }
    const fs::path file = fs::path(testing::TempDir()) / ("board_store_" + name + ".sqlite");
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    return file.string();
}

class RaceStore : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // With the name generator on INSTANTIATE_TEST_SUITE_P, a parameterized test's name ends in
        // "/SQLite" or "/PostgreSQL"; the slash would make a folder of the file name.
        for (char& c : name)
            if (c == '/') c = '_';
        const std::string address = storeAddress(GetParam(), name);
        if (address.empty()) GTEST_SKIP() << "no PostgreSQL: run through with_postgres.sh";
        db = std::make_unique<Database>(address);
        // PostgreSQL keeps its tables between tests, so each test drops them and migrates from
        // nothing.
        for (const char* table : {"races", "boards", "schema_migrations"})
            db->run(std::string("DROP TABLE IF EXISTS ") + table);
        migrate(*db);
    }
    std::unique_ptr<Database> db;
};

// A verified verdict with the player's checkpoints and the first opponent's; the second opponent
// always has 0.
Verdict won(int32_t player, int32_t opponent, const std::string& name = "ALİ") {
    Verdict v;
    v.verified = true;
    v.nameBytes = name;
    v.player = player;
    v.opponents = {{"Ahmet", opponent}, {"Zeynep", 0}};
    v.platform = "linux";
    return v;
}

TEST_P(RaceStore, MigratingAgainChangesNothingAndTheSameBytesAreOneRace) {
    migrate(*db);
    // Migrating a second time adds no row: still three versions.
    EXPECT_EQ(db->run("SELECT COUNT(*) FROM schema_migrations").rows[0][0], "3");
    const std::string journal("ZVJOURN5\0\x01 binary", 17);
    // The same hash from another sender and at a later time gives the first race again, not a new
    // one; only the second hash gives a new id.
    const Submitted first = submitRace(*db, "h1", journal, "127.0.0.1", 1000);
    const Submitted again = submitRace(*db, "h1", journal, "127.0.0.2", 2000);
    const Submitted other = submitRace(*db, "h2", journal + "x", "127.0.0.1", 3000);
    EXPECT_TRUE(first.fresh);
    EXPECT_FALSE(again.fresh);
    EXPECT_EQ(again.id, first.id);
    EXPECT_NE(other.id, first.id);
    EXPECT_EQ(raceJournal(*db, first.id), journal);  // every byte, the zero among them
    EXPECT_EQ(findRace(*db, first.id)->sentAtMs, 1000);
    EXPECT_FALSE(findRace(*db, 999).has_value());
}

TEST_P(RaceStore, JournalsAreKeptCompressedAndOlderPlainOnesStillServe) {
    // A store as the first schema left it, with one plain journal in it.
    db->run("ALTER TABLE races DROP COLUMN journal_coding");
    db->run("ALTER TABLE races DROP COLUMN race_start_frame");
    db->run("DELETE FROM schema_migrations WHERE version >= 2");
    const std::string old("ZVJOURN5 an older plain journal", 31);
    db->run("INSERT INTO races (hash, journal, sender, sent_at, state) VALUES ('old', $1, 'a', 1, 'queued')",
            {sqlBlob(old)});
    migrate(*db);
    // A whole race's journal is megabytes of much the same frames.
    std::string whole = "ZVJOURN5";
    // Runs of 300 equal bytes, cycling through seven values, up to 4 MiB. They pack so well that
    // the stored size must be under 1/50 of the plain size, about 84 KB.
    for (int frame = 0; whole.size() < (size_t(4) << 20); ++frame) whole += std::string(300, char(frame % 7));
    const Submitted fresh = submitRace(*db, "new", whole, "a", 2);
    const int64_t stored = std::stoll(
        *db->run("SELECT " +
                     std::string(db->dialect() == SqlDialect::POSTGRESQL ? "octet_length" : "length") +
                     "(journal) FROM races WHERE id = $1",
                 {sqlInt(fresh.id)})
             .rows[0][0]);
    EXPECT_LT(stored, int64_t(whole.size() / 50));
    EXPECT_EQ(raceJournal(*db, fresh.id), whole);
    heartbeat(*db, "b", 10);
    // The test expects the older row first: its plain journal comes back as it was stored, and the
    // new one comes back inflated, byte for byte.
    const std::optional<Claim> first = claimRace(*db, "b", "b/0", 10, 0);
    const std::optional<Claim> second = claimRace(*db, "b", "b/0", 10, 0);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->journal, old);
    EXPECT_EQ(second->journal, whole);
}

// A board's database from before the race's first frame was kept: migrating keeps its races, which read
// as not knowing it, and later results keep it.
TEST_P(RaceStore, AnOlderSchemaGainsTheRacesFirstFrameAndKeepsItsRaces) {
    // The race is stored before its column is dropped, so after migrating it reads as not knowing
    // its first frame, shown as -1.
    const Submitted old = submitRace(*db, "h1", "j", "a", 1);
    db->run("ALTER TABLE races DROP COLUMN race_start_frame");
    db->run("DELETE FROM schema_migrations WHERE version = 3");
    migrate(*db);
    heartbeat(*db, "board", 10);
    const Claim c = claimRace(*db, "board", "board/0", 10, 0).value();
    ASSERT_EQ(c.id, old.id);
    EXPECT_EQ(findRace(*db, old.id)->verdict.raceStartFrame, -1);
    Verdict v = won(2, 1);
    v.raceStartFrame = 77;
    EXPECT_TRUE(finishRace(*db, c.id, "board/0", v, 20));
    EXPECT_EQ(findRace(*db, old.id)->verdict.raceStartFrame, 77);
    EXPECT_EQ(rankedRecords(*db, 0, 10).at(0).verdict.raceStartFrame, 77);
}

// Forty races, four threads each claiming until none is left.
TEST_P(RaceStore, EachQueuedRaceGoesToOneWorkerOnly) {
    constexpr int RACES = 40;
    for (int i = 0; i < RACES; ++i) submitRace(*db, "h" + std::to_string(i), "j", "a", i);
    std::mutex lock;
    // A multiset keeps repeats, so one race claimed twice would show as two ids here but one in
    // the set below.
    std::multiset<int64_t> claimed;
    heartbeat(*db, "board", 10);
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&, w] {
            const std::string worker = "board/" + std::to_string(w);
            while (std::optional<Claim> c = claimRace(*db, "board", worker, 10, 0)) {
                EXPECT_TRUE(finishRace(*db, c->id, worker, won(1, 0), 20));
                std::lock_guard<std::mutex> hold(lock);
                claimed.insert(c->id);
            }
        });
    for (std::thread& t : workers) t.join();
    EXPECT_EQ(claimed.size(), size_t(RACES));
    EXPECT_EQ(std::set<int64_t>(claimed.begin(), claimed.end()).size(), size_t(RACES));
    EXPECT_EQ(
        db->run("SELECT COUNT(*) FROM races WHERE results_written = 1 AND state = 'verified'").rows[0][0],
        std::to_string(RACES));
}

TEST_P(RaceStore, AClaimOfABoardThatStoppedIsTakenBackAndItsLateResultDropped) {
    const int64_t id = submitRace(*db, "h", "j", "a", 0).id;
    heartbeat(*db, "dead", 1000);
    heartbeat(*db, "alive", 1000);
    ASSERT_TRUE(claimRace(*db, "dead", "dead/0", 1000, 0).has_value());
    // While the board beats, nobody else gets the race.
    EXPECT_FALSE(claimRace(*db, "alive", "alive/0", 1500, 900).has_value());
    heartbeat(*db, "alive", 9000);
    // Cutoff 5000 is after the dead board's last beat at 1000, so its claim is taken back; the new
    // claim is the race's second attempt.
    const std::optional<Claim> back = claimRace(*db, "alive", "alive/0", 9000, 5000);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->id, id);
    EXPECT_EQ(back->attempt, 2);
    // The dead worker no longer holds the claim, so its late result is dropped.
    EXPECT_FALSE(finishRace(*db, id, "dead/0", won(9, 0), 9100));
    EXPECT_TRUE(finishRace(*db, id, "alive/0", won(3, 1), 9200));
    EXPECT_FALSE(finishRace(*db, id, "alive/0", won(3, 1), 9300));  // written once
    const RaceRow race = *findRace(*db, id);
    EXPECT_EQ(race.verdict.player, 3);
    EXPECT_EQ(race.resultsWritten, 1);
}

TEST_P(RaceStore, ARaceWhoseReplaysKeepDyingIsRejected) {
    const int64_t id = submitRace(*db, "h", "j", "a", 0).id;
    // Each claim is made at attempt × 10000 by a board that is never heard from again, with a
    // cutoff just before that time, so each attempt takes the race back from the one before.
    for (int attempt = 1; attempt <= 3; ++attempt)
        ASSERT_EQ(
            claimRace(*db, "b" + std::to_string(attempt), "w", attempt * 10000, attempt * 10000 - 1)->attempt,
            attempt);
    // A fourth claim gets nothing; the race is rejected after three interrupted attempts.
    EXPECT_FALSE(claimRace(*db, "b4", "w4", 50000, 49999).has_value());
    EXPECT_EQ(findRace(*db, id)->state, "rejected");
    EXPECT_NE(findRace(*db, id)->reason.find("interrupted 3 times"), std::string::npos);
}

TEST_P(RaceStore, RecordsRankByCheckpointsThenLeadThenWhoSentFirst) {
    struct Entry {
        const char* name;
        int32_t player, opponent;
        int64_t sentAt;
    };
    // Expected order: "most" by 7 checkpoints; then, among the 5s, "bigger lead" (5-0) before 5-2;
    // then the two ties by sentAt, 100 before 300. "rejected" has 99 checkpoints but is left out
    // because it was not verified.
    const Entry entries[] = {
        {"late tie", 5, 2, 300},    {"most", 7, 7, 500},     {"early tie", 5, 2, 100},
        {"bigger lead", 5, 0, 400}, {"rejected", 99, 0, 50},
    };
    for (const Entry& e : entries) {
        const int64_t id = submitRace(*db, e.name, "j", "a", e.sentAt).id;
        // Each race is claimed straight after it is sent, while it is the only one queued, so the
        // claim is that race.
        ASSERT_TRUE(claimRace(*db, "b", "w", 1, 0).has_value());
        Verdict v = won(e.player, e.opponent, e.name);
        if (std::string(e.name) == "rejected") {
            v.verified = false;
            v.reason = "the journal does not end in a won race";
        }
        ASSERT_TRUE(finishRace(*db, id, "w", v, 2));
    }
    std::vector<std::string> order;
    for (const RaceRow& r : rankedRecords(*db, 0, 10)) order.push_back(r.verdict.nameBytes);
    EXPECT_EQ(order, (std::vector<std::string>{"most", "bigger lead", "early tie", "late tie"}));
    // Offset 2, limit 1: the third record.
    EXPECT_EQ(rankedRecords(*db, 2, 1).at(0).verdict.nameBytes, "early tie");
    EXPECT_EQ(countRecords(*db), 4);
}

// The parameter itself names each instance, giving the suffixes SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Stores, RaceStore, testing::Values("SQLite", "PostgreSQL"),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });
}  // namespace
