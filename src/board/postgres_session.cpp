// A PostgreSQL connection through libpq: values go as text, blobs as binary bytea, and results come back
// as text with bytea columns unescaped.
#include <libpq-fe.h>

#include "board/database.h"

namespace {
constexpr Oid BYTEA_TYPE = 17;

class PostgresSession : public SqlSession {
public:
    // libpq returns a connection object even when connecting fails, so it is finished here before
    // throwing. The destructor does not run for a constructor that throws.
    explicit PostgresSession(const std::string& address) : connection(PQconnectdb(address.c_str())) {
        if (PQstatus(connection) != CONNECTION_OK) {
            const std::string why = PQerrorMessage(connection);
            PQfinish(connection);
            throw SqlError("cannot connect to PostgreSQL: " + why);
        }
        // Hides server messages below warning level for this connection.
        run("SET client_min_messages TO warning", {});
    }
    ~PostgresSession() override { PQfinish(connection); }

    SqlResult run(const std::string& sql, const std::vector<SqlValue>& params) override {
        // `texts` is sized before any c_str() is taken, so the pointers into it stay valid until
        // PQexecParams uses them. A NUL keeps type 0 and a null value, leaving the server to infer
        // its type.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size());
        std::vector<int> lengths(params.size()), formats(params.size());
        std::vector<Oid> types(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            const SqlValue& v = params[i];
            switch (v.kind) {
                case SqlValue::NUL:
                    values[i] = nullptr;
                    break;
                case SqlValue::INT:
                    texts[i] = std::to_string(v.number);
                    values[i] = texts[i].c_str();
                    types[i] = 20;  // int8
                    break;
                case SqlValue::TEXT:
                    values[i] = v.bytes.c_str();
                    types[i] = 25;  // text
                    break;
                case SqlValue::BLOB:
                    // Blobs go in binary format with an explicit length, because their bytes may
                    // hold zeros. Text values are NUL-terminated, and their length and format
                    // entries stay 0.
                    values[i] = v.bytes.data();
                    lengths[i] = int(v.bytes.size());
                    formats[i] = 1;
                    types[i] = BYTEA_TYPE;
                    break;
            }
        }
        // The final 0 asks for every result column as text, which is why bytea columns are
        // unescaped below.
        PGresult* answer = PQexecParams(connection, sql.c_str(), int(params.size()), types.data(),
                                        values.data(), lengths.data(), formats.data(), 0);
        const ExecStatusType status = PQresultStatus(answer);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const std::string why = PQresultErrorMessage(answer);
            PQclear(answer);
            // When the result carries no message, for instance when no result was made at all, the
            // connection's message is used instead.
            throw SqlError(why.empty() ? PQerrorMessage(connection) : why);
        }
        SqlResult result;
        const int columns = PQnfields(answer);
        for (int r = 0, n = PQntuples(answer); r < n; ++r) {
            SqlRow row;
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(answer, r, c)) {
                    row.emplace_back();
                } else if (PQftype(answer, c) == BYTEA_TYPE) {
                    size_t size = 0;
                    unsigned char* bytes = PQunescapeBytea(
                        reinterpret_cast<const unsigned char*>(PQgetvalue(answer, r, c)), &size);
                    // PQunescapeBytea returns null when it cannot allocate; the answer is cleared
                    // before throwing.
                    if (!bytes) {
                        PQclear(answer);
                        throw SqlError("out of memory reading a bytea column");
                    }
                    row.emplace_back(std::string(reinterpret_cast<char*>(bytes), size));
                    PQfreemem(bytes);
                } else {
                    row.emplace_back(
                        std::string(PQgetvalue(answer, r, c), size_t(PQgetlength(answer, r, c))));
                }
            }
            result.rows.push_back(std::move(row));
        }
        // PQcmdTuples gives the affected-row count as text: "1" after "INSERT 0 1". It gives an
        // empty string for statements that report no count, and that becomes 0.
        const char* changed = PQcmdTuples(answer);
        result.changed = changed && *changed ? std::stoll(changed) : 0;
        PQclear(answer);
        return result;
    }

private:
    PGconn* connection;
};
}  // namespace

std::unique_ptr<SqlSession> openPostgres(const std::string& address) {
    return std::make_unique<PostgresSession>(address);
}
