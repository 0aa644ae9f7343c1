// The board's storage: one SQL dialect shared by SQLite and PostgreSQL, reached through a pool of
// connections, every statement with its values bound as parameters ($1, $2, … in order of first use).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// One parameter of a statement.
struct SqlValue {
    enum Kind { NUL, INT, TEXT, BLOB } kind = NUL;
    int64_t number = 0;
    std::string bytes;  // TEXT's characters or BLOB's bytes
};
inline SqlValue sqlNull() {
    return {};
}
inline SqlValue sqlInt(int64_t v) {
    return {SqlValue::INT, v, {}};
}
inline SqlValue sqlText(std::string v) {
    return {SqlValue::TEXT, 0, std::move(v)};
}
inline SqlValue sqlBlob(std::string v) {
    return {SqlValue::BLOB, 0, std::move(v)};
}

// A result row: each column as text (numbers written out) or as its bytes (blobs); nullopt for NULL.
using SqlRow = std::vector<std::optional<std::string>>;

struct SqlResult {
    std::vector<SqlRow> rows;
    int64_t changed = 0;  // rows an UPDATE, INSERT or DELETE touched
};

// Thrown for any failure the database reports; its text is the database's own message.
struct SqlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One connection, used by one thread at a time.
class SqlSession {
public:
    virtual ~SqlSession() = default;
    virtual SqlResult run(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
};

enum class SqlDialect { SQLITE, POSTGRESQL };

// Opens connections as they are needed and keeps the idle ones.
class Database {
public:
    // `where` is a file name for SQLite or a postgresql:// (or postgres://) address. Throws SqlError when
    // the first connection cannot be made.
    explicit Database(const std::string& where);
    SqlDialect dialect() const { return kind; }
    // One statement on any idle connection.
    SqlResult run(const std::string& sql, const std::vector<SqlValue>& params = {});
    // Runs `work` inside one transaction on one connection; rolls back and rethrows when it throws.
    void transaction(const std::function<void(SqlSession&)>& work);

private:
    std::unique_ptr<SqlSession> connect();
    std::unique_ptr<SqlSession> take();
    void give(std::unique_ptr<SqlSession> session);

    SqlDialect kind;
    std::string where;
    std::mutex idleLock;
    std::vector<std::unique_ptr<SqlSession>> idle;
};

std::unique_ptr<SqlSession> openSqlite(const std::string& file);
std::unique_ptr<SqlSession> openPostgres(const std::string& address);
