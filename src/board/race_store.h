// The board's races in the database: the schema and its numbered migrations, submitting, claiming a
// queued race for one worker, writing its result, and the ranked records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/database.h"

// Brings the schema up to the newest migration; boards starting together apply each one once.
void migrate(Database& db);

struct Submitted {
    int64_t id = 0;
    bool fresh = false;  // false: these bytes were sent before and are that race
    std::string state;
};
// Stores a journal (inflated) under its content hash, queued, or finds the race that has these bytes.
Submitted submitRace(Database& db, const std::string& hash, const std::string& journal,
                     const std::string& sender, int64_t nowMs);

// What a replay found, as it is stored.
struct Standing {
    std::string name;  // as the game typed it (code page 1254)
    int32_t checkpoints = 0;
};
struct Verdict {
    bool verified = false;
    std::string reason;  // why it was rejected
    std::string nameBytes;
    int32_t player = 0;
    std::vector<Standing> opponents;
    int64_t raceFrames = 0, raceMs = 0, frames = 0;
    std::string platform;
    int64_t raceStartFrame = -1;  // the journal frame where the race begins; -1 when not known
};

struct Claim {
    int64_t id = 0;
    std::string journal;
    int32_t attempt = 0;  // 1 for the first claim; more when an earlier claimer died
};
// Marks this board alive now; claims of boards not seen for a while are free to be taken back.
void heartbeat(Database& db, const std::string& board, int64_t nowMs);
// Atomically takes the oldest queued race, or one whose claimer's board stopped beating before
// staleBeforeMs, for `worker` of `board`.
std::optional<Claim> claimRace(Database& db, const std::string& board, const std::string& worker,
                               int64_t nowMs, int64_t staleBeforeMs);
// Writes the verdict if `worker` still holds the claim; false when it lost it (the result is dropped).
bool finishRace(Database& db, int64_t id, const std::string& worker, const Verdict& verdict, int64_t nowMs);
// Puts a claimed race back in the queue (the worker could not run the replay at all).
void releaseRace(Database& db, int64_t id, const std::string& worker);

struct RaceRow {
    int64_t id = 0;
    std::string state;  // queued (also while a worker replays it), verified or rejected
    std::string reason;
    Verdict verdict;
    int64_t sentAtMs = 0, verifiedAtMs = 0;
    int32_t resultsWritten = 0;
};
std::optional<RaceRow> findRace(Database& db, int64_t id);
std::optional<std::string> raceJournal(Database& db, int64_t id);
// The journal's bytes as the store keeps them, and whether they are gzipped (older races are kept plain).
struct StoredJournal {
    std::string bytes;
    bool gzipped = false;
};
std::optional<StoredJournal> storedRaceJournal(Database& db, int64_t id);
// The verified races, best first.
std::vector<RaceRow> rankedRecords(Database& db, int64_t offset, int64_t limit);
int64_t countRecords(Database& db);

// The best opponent's checkpoints; 0 with none.
int32_t bestOpponent(const Verdict& verdict);
