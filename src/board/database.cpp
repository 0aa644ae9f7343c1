// The connection pool over either store.
#include "board/database.h"

Database::Database(const std::string& where)
    : kind(where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0 ? SqlDialect::POSTGRESQL
                                                                                      : SqlDialect::SQLITE),
      where(where) {
    give(connect());
}

std::unique_ptr<SqlSession> Database::connect() {
    return kind == SqlDialect::POSTGRESQL ? openPostgres(where) : openSqlite(where);
}

// Reuses the connection returned most recently. When none is idle it connects outside the lock.
// Since give() only ever adds, the pool keeps as many connections as were once in use together.
std::unique_ptr<SqlSession> Database::take() {
    {
        std::lock_guard<std::mutex> hold(idleLock);
        if (!idle.empty()) {
            std::unique_ptr<SqlSession> session = std::move(idle.back());
            idle.pop_back();
            return session;
        }
    }
    return connect();
}

void Database::give(std::unique_ptr<SqlSession> session) {
    std::lock_guard<std::mutex> hold(idleLock);
    idle.push_back(std::move(session));
}

SqlResult Database::run(const std::string& sql, const std::vector<SqlValue>& params) {
    std::unique_ptr<SqlSession> session = take();
    // A connection whose statement failed is dropped: it may be the connection that broke.
    SqlResult result = session->run(sql, params);
    give(std::move(session));
    return result;
}

void Database::transaction(const std::function<void(SqlSession&)>& work) {
    std::unique_ptr<SqlSession> session = take();
    // On SQLite, IMMEDIATE takes the write lock at the start. If BEGIN throws, the session is
    // dropped rather than returned.
    session->run(kind == SqlDialect::SQLITE ? "BEGIN IMMEDIATE" : "BEGIN");
    try {
        work(*session);
        session->run("COMMIT");
    } catch (...) {
        bool healthy = true;
        try {
            session->run("ROLLBACK");
        } catch (const SqlError&) {
            healthy = false;  // the connection is broken: dropped with the session
        }
        if (healthy) give(std::move(session));
        throw;
    }
    give(std::move(session));
}
