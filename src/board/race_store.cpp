// The board's SQL, one text for both stores: SQLite and PostgreSQL share the ON CONFLICT and RETURNING
// forms; only the claim's row lock and two column types differ.
#include "board/race_store.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "board/journal_intake.h"

namespace {
// Each migration once, in order; `{id}` and `{blob}` become the store's own types.
const char* const MIGRATIONS[] = {
    // 1: the races and the boards that verify them.
    "CREATE TABLE races ("
    " id {id},"
    " hash TEXT NOT NULL UNIQUE,"  // SHA-256 of the inflated journal
    " journal {blob} NOT NULL,"
    " sender TEXT NOT NULL,"
    " sent_at BIGINT NOT NULL,"  // milliseconds since 1970, when first sent
    " state TEXT NOT NULL,"      // queued, verifying, verified, rejected
    " claimed_board TEXT, claimed_by TEXT, claimed_at BIGINT, attempts INTEGER NOT NULL DEFAULT 0,"
    " reason TEXT, name_bytes {blob}, player INTEGER, best_opponent INTEGER, opponents TEXT,"
    " race_frames BIGINT, race_ms BIGINT, frames BIGINT, platform TEXT, verified_at BIGINT,"
    " results_written INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX races_by_state ON races (state, id)",
    "CREATE INDEX races_by_rank ON races (state, player DESC, best_opponent, sent_at, id)",
    "CREATE TABLE boards (id TEXT PRIMARY KEY, seen_at BIGINT NOT NULL)",
    // 2: journals kept gzipped. A whole race's journal is megabytes of mostly repeated frames; kept plain, it
    // filled the store and made every claim move it all (as hex, on PostgreSQL). Older rows stay plain.
    "ALTER TABLE races ADD COLUMN journal_coding TEXT NOT NULL DEFAULT 'identity'",
    // 3: the journal frame where the verified race begins, for watching it from its start; NULL for
    // races verified before it was kept.
    "ALTER TABLE races ADD COLUMN race_start_frame BIGINT",
};
// The statements of each migration number: MIGRATION_ENDS[n - 1] is one past migration n's last.
const size_t MIGRATION_ENDS[] = {4, 5, 6};

// A claim is given up after this many interrupted replays: the journal itself may be what kills them.
constexpr int32_t MAX_ATTEMPTS = 3;

std::string forDialect(std::string sql, SqlDialect dialect) {
    const bool pg = dialect == SqlDialect::POSTGRESQL;
    auto replace = [&](const std::string& from, const std::string& to) {
        for (size_t at; (at = sql.find(from)) != std::string::npos;) sql.replace(at, from.size(), to);
    };
    replace("{id}", pg ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT");
    replace("{blob}", pg ? "BYTEA" : "BLOB");
    replace("{skip_locked}", pg ? "FOR UPDATE SKIP LOCKED" : "");
    return sql;
}

int64_t number(const std::optional<std::string>& cell) {
    return cell ? std::stoll(*cell) : 0;
}
std::string text(const std::optional<std::string>& cell) {
    return cell ? *cell : std::string();
}

const char* const RACE_COLUMNS =
    "id, state, reason, name_bytes, player, opponents, race_frames, race_ms, frames, platform, sent_at, "
    "verified_at, results_written, race_start_frame";

// A stored journal as the game wrote it. Its size was capped when it was sent, so no cap is needed here.
std::string storedJournal(const std::optional<std::string>& bytes, const std::optional<std::string>& coding) {
    if (text(coding) != "gzip") return text(bytes);
    std::string journal;
    bool overCap = false;
    if (!inflateCapped(text(bytes), SIZE_MAX, &journal, &overCap))
        throw SqlError("a stored journal cannot be inflated");
    return journal;
}

RaceRow readRace(const SqlRow& row) {
    RaceRow race;
    race.id = number(row[0]);
    race.state = text(row[1]) == "verifying" ? "queued" : text(row[1]);
    race.reason = text(row[2]);
    race.verdict.verified = race.state == "verified";
    race.verdict.nameBytes = text(row[3]);
    race.verdict.player = int32_t(number(row[4]));
    if (row[5]) {
        for (const nlohmann::json& o : nlohmann::json::parse(*row[5]))
            race.verdict.opponents.push_back({o.at(0).get<std::string>(), o.at(1).get<int32_t>()});
    }
    race.verdict.raceFrames = number(row[6]);
    race.verdict.raceMs = number(row[7]);
    race.verdict.frames = number(row[8]);
    race.verdict.platform = text(row[9]);
    race.sentAtMs = number(row[10]);
    race.verifiedAtMs = number(row[11]);
    race.resultsWritten = int32_t(number(row[12]));
    race.verdict.raceStartFrame = row[13] ? number(row[13]) : -1;
    return race;
}
}  // namespace

int32_t bestOpponent(const Verdict& verdict) {
    int32_t best = 0;
    for (const Standing& s : verdict.opponents) best = std::max(best, s.checkpoints);
    return best;
}

void migrate(Database& db) {
    const bool pg = db.dialect() == SqlDialect::POSTGRESQL;
    db.transaction([&](SqlSession& s) {
        // Boards starting together on one PostgreSQL take turns here; SQLite's BEGIN IMMEDIATE already does.
        if (pg) s.run("SELECT pg_advisory_xact_lock(2801)");
        s.run(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT)");
        const SqlResult done = s.run("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        const int64_t have = number(done.rows.at(0).at(0));
        size_t from = have > 0 ? MIGRATION_ENDS[have - 1] : 0;
        for (int64_t version = have + 1; version <= int64_t(std::size(MIGRATION_ENDS)); ++version) {
            for (size_t i = from; i < MIGRATION_ENDS[version - 1]; ++i)
                s.run(forDialect(MIGRATIONS[i], db.dialect()));
            from = MIGRATION_ENDS[version - 1];
            s.run("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)",
                  {sqlInt(version), sqlInt(0)});
        }
    });
}

Submitted submitRace(Database& db, const std::string& hash, const std::string& journal,
                     const std::string& sender, int64_t nowMs) {
    const SqlResult added = db.run(
        "INSERT INTO races (hash, journal, journal_coding, sender, sent_at, state) "
        "VALUES ($1, $2, 'gzip', $3, $4, 'queued') ON CONFLICT (hash) DO NOTHING RETURNING id",
        {sqlText(hash), sqlBlob(gzipBytes(journal)), sqlText(sender), sqlInt(nowMs)});
    if (!added.rows.empty()) return {number(added.rows[0][0]), true, "queued"};
    const SqlResult known = db.run("SELECT id, state FROM races WHERE hash = $1", {sqlText(hash)});
    if (known.rows.empty()) throw SqlError("the race vanished between its insert and its lookup");
    const std::string state = text(known.rows[0][1]);
    return {number(known.rows[0][0]), false, state == "verifying" ? "queued" : state};
}

void heartbeat(Database& db, const std::string& board, int64_t nowMs) {
    db.run(
        "INSERT INTO boards (id, seen_at) VALUES ($1, $2) ON CONFLICT (id) DO UPDATE SET seen_at = "
        "excluded.seen_at",
        {sqlText(board), sqlInt(nowMs)});
}

std::optional<Claim> claimRace(Database& db, const std::string& board, const std::string& worker,
                               int64_t nowMs, int64_t staleBeforeMs) {
    // One statement: the row is chosen and taken at once, and on PostgreSQL a row another board is taking
    // right now is skipped rather than waited for.
    const std::string sql = forDialect(
        "UPDATE races SET state = 'verifying', claimed_board = $1, claimed_by = $2, claimed_at = $3,"
        " attempts = attempts + 1 "
        "WHERE id = (SELECT id FROM races WHERE state = 'queued' OR (state = 'verifying' AND NOT EXISTS"
        " (SELECT 1 FROM boards WHERE boards.id = races.claimed_board AND boards.seen_at >= $4))"
        " ORDER BY id LIMIT 1 {skip_locked}) "
        "RETURNING id, journal, attempts, journal_coding",
        db.dialect());
    const SqlResult taken =
        db.run(sql, {sqlText(board), sqlText(worker), sqlInt(nowMs), sqlInt(staleBeforeMs)});
    if (taken.rows.empty()) return std::nullopt;
    const SqlRow& row = taken.rows[0];
    Claim claim{number(row[0]), storedJournal(row[1], row[3]), int32_t(number(row[2]))};
    if (claim.attempt > MAX_ATTEMPTS) {
        Verdict gaveUp;
        gaveUp.reason = "its replay was interrupted " + std::to_string(MAX_ATTEMPTS) + " times";
        finishRace(db, claim.id, worker, gaveUp, nowMs);
        return claimRace(db, board, worker, nowMs, staleBeforeMs);
    }
    return claim;
}

bool finishRace(Database& db, int64_t id, const std::string& worker, const Verdict& verdict, int64_t nowMs) {
    nlohmann::json opponents = nlohmann::json::array();
    for (const Standing& s : verdict.opponents) opponents.push_back({s.name, s.checkpoints});
    const bool ok = verdict.verified;
    const SqlResult written = db.run(
        "UPDATE races SET state = $1, reason = $2, name_bytes = $3, player = $4, best_opponent = $5,"
        " opponents = $6, race_frames = $7, race_ms = $8, frames = $9, platform = $10, verified_at = $11,"
        " race_start_frame = $12, results_written = results_written + 1, claimed_by = NULL "
        "WHERE id = $13 AND state = 'verifying' AND claimed_by = $14",
        {sqlText(ok ? "verified" : "rejected"), ok ? sqlNull() : sqlText(verdict.reason),
         ok ? sqlBlob(verdict.nameBytes) : sqlNull(), ok ? sqlInt(verdict.player) : sqlNull(),
         ok ? sqlInt(bestOpponent(verdict)) : sqlNull(), ok ? sqlText(opponents.dump()) : sqlNull(),
         sqlInt(verdict.raceFrames), sqlInt(verdict.raceMs), sqlInt(verdict.frames),
         sqlText(verdict.platform), sqlInt(nowMs),
         ok && verdict.raceStartFrame >= 0 ? sqlInt(verdict.raceStartFrame) : sqlNull(), sqlInt(id),
         sqlText(worker)});
    return written.changed == 1;
}

void releaseRace(Database& db, int64_t id, const std::string& worker) {
    db.run(
        "UPDATE races SET state = 'queued', claimed_by = NULL, attempts = attempts - 1 "
        "WHERE id = $1 AND state = 'verifying' AND claimed_by = $2",
        {sqlInt(id), sqlText(worker)});
}

std::optional<RaceRow> findRace(Database& db, int64_t id) {
    const SqlResult found =
        db.run(std::string("SELECT ") + RACE_COLUMNS + " FROM races WHERE id = $1", {sqlInt(id)});
    if (found.rows.empty()) return std::nullopt;
    return readRace(found.rows[0]);
}

std::optional<std::string> raceJournal(Database& db, int64_t id) {
    const SqlResult found = db.run("SELECT journal, journal_coding FROM races WHERE id = $1", {sqlInt(id)});
    if (found.rows.empty()) return std::nullopt;
    return storedJournal(found.rows[0][0], found.rows[0][1]);
}

std::optional<StoredJournal> storedRaceJournal(Database& db, int64_t id) {
    const SqlResult found = db.run("SELECT journal, journal_coding FROM races WHERE id = $1", {sqlInt(id)});
    if (found.rows.empty()) return std::nullopt;
    return StoredJournal{text(found.rows[0][0]), text(found.rows[0][1]) == "gzip"};
}

std::vector<RaceRow> rankedRecords(Database& db, int64_t offset, int64_t limit) {
    const SqlResult found = db.run(std::string("SELECT ") + RACE_COLUMNS +
                                       " FROM races WHERE state = 'verified' "
                                       "ORDER BY player DESC, player - best_opponent DESC, sent_at, id "
                                       "LIMIT $1 OFFSET $2",
                                   {sqlInt(limit), sqlInt(offset)});
    std::vector<RaceRow> races;
    for (const SqlRow& row : found.rows) races.push_back(readRace(row));
    return races;
}

int64_t countRecords(Database& db) {
    return number(db.run("SELECT COUNT(*) FROM races WHERE state = 'verified'").rows.at(0).at(0));
}
