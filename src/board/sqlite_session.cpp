// A SQLite connection: write-ahead logging, so readers go on while a worker writes, and a generous busy
// wait, since every board thread writes to the one file.
#include <sqlite3.h>

#include "board/database.h"

namespace {
// Opened with SQLITE_OPEN_NOMUTEX, so SQLite does no locking inside the connection. One session
// must not be used by two threads at once.
class SqliteSession : public SqlSession {
public:
    explicit SqliteSession(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // sqlite3_open_v2 can hand back a handle even when it fails, and that handle must
            // still be closed. A null handle means SQLite could not allocate one.
            const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw SqlError("cannot open " + file + ": " + why);
        }
        // A statement that meets another connection's lock retries for up to 30000 ms. After that,
        // the busy error reaches sqlite3_step and run throws it.
        sqlite3_busy_timeout(db, 30000);
        // WAL mode is stored in the database file itself. With WAL, synchronous=NORMAL syncs at
        // checkpoints rather than at each commit.
        run("PRAGMA journal_mode=WAL", {});
        run("PRAGMA synchronous=NORMAL", {});
    }
    ~SqliteSession() override { sqlite3_close(db); }

    // params fill ?-placeholders in order; SQLite counts parameters from 1, hence i + 1.
    SqlResult run(const std::string& sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
            throw SqlError(sqlite3_errmsg(db));
        for (size_t i = 0; i < params.size(); ++i) {
            const SqlValue& v = params[i];
            const int at = int(i) + 1;
            switch (v.kind) {
                case SqlValue::NUL:
                    sqlite3_bind_null(statement, at);
                    break;
                case SqlValue::INT:
                    sqlite3_bind_int64(statement, at, v.number);
                    break;
                case SqlValue::TEXT:
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, so params may go away once
                    // binding is done.
                    sqlite3_bind_text(statement, at, v.bytes.data(), int(v.bytes.size()), SQLITE_TRANSIENT);
                    break;
                case SqlValue::BLOB:
                    sqlite3_bind_blob(statement, at, v.bytes.data(), int(v.bytes.size()), SQLITE_TRANSIENT);
                    break;
            }
        }
        SqlResult result;
        int step;
        // Every row is gathered in memory before run returns.
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            SqlRow row;
            for (int c = 0, n = sqlite3_column_count(statement); c < n; ++c) {
                const int type = sqlite3_column_type(statement, c);
                if (type == SQLITE_NULL) {
                    row.emplace_back();
                } else if (type == SQLITE_BLOB) {
                    const void* data = sqlite3_column_blob(statement, c);
                    row.emplace_back(std::string(static_cast<const char*>(data),
                                                 size_t(sqlite3_column_bytes(statement, c))));
                } else {
                    const unsigned char* text = sqlite3_column_text(statement, c);
                    row.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                                 size_t(sqlite3_column_bytes(statement, c))));
                }
            }
            result.rows.push_back(std::move(row));
        }
        // The message is copied before finalizing, since sqlite3_finalize can change what
        // sqlite3_errmsg reports.
        if (step != SQLITE_DONE) {
            const std::string why = sqlite3_errmsg(db);
            sqlite3_finalize(statement);
            throw SqlError(why);
        }
        // sqlite3_changes counts rows touched by the connection's latest INSERT, UPDATE or DELETE.
        // After a SELECT it still reports the earlier write's count.
        result.changed = sqlite3_changes(db);
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* db = nullptr;
};
}  // namespace

std::unique_ptr<SqlSession> openSqlite(const std::string& file) {
    return std::make_unique<SqliteSession>(file);
}
