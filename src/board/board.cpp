// The board's threads: httplib's pool answers requests, the verify workers replay queued races, and a
// heartbeat tells the other boards on the same database that this one's claims are alive.
#include "board/board.h"

#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "board/board_page.h"
#include "board/race_store.h"
#include "board/submission_limit.h"
#include "platform/keyboard_map.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// The largest `limit` that /api/records accepts.
constexpr int64_t MAX_RECORDS_PAGE = 1000;

// Set by SIGINT and SIGTERM; a thread of the board's own stops the server when it sees it.
volatile sig_atomic_t signalled = 0;
// Set by the signal watcher, or after `listen_after_bind` returns. Every loop polls it to finish.
std::atomic<bool> stopping{false};

// Only sets the flag. The watcher thread in `run` sees it within 100 ms and stops the server from
// outside the handler.
void stopOnSignal(int) {
    signalled = 1;
}

int64_t wallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Milliseconds are dropped, so 1500 gives the same text as 1000. The time is formatted in UTC.
std::string isoTime(int64_t ms) {
    const std::time_t seconds = std::time_t(ms / 1000);
    std::tm utc = {};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Each byte becomes two lowercase digits, high half first, so byte 0xC7 gives "c7".
std::string hex(const std::string& bytes) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += DIGITS[c >> 4];
        out += DIGITS[c & 15];
    }
    return out;
}

void sendJson(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // The replace handler makes nlohmann substitute invalid UTF-8 in strings instead of throwing
    // while the body is serialized.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void sendError(httplib::Response& res, int status, const std::string& reason) {
    sendJson(res, status, json{{"error", reason}});
}

// Every state carries `id`, `state` and `sentAt`. Only a rejected race adds `reason`, and only a
// verified one adds the verdict. Within the verdict, `raceStartFrame` appears only when it is not
// negative.
json raceJson(const RaceRow& race) {
    json out = {{"id", race.id}, {"state", race.state}, {"sentAt", isoTime(race.sentAtMs)}};
    if (race.state == "rejected") out["reason"] = race.reason;
    if (race.state == "verified") {
        // `name` is the bytes converted by `cp1254ToUtf8`; `nameHex` keeps the exact stored bytes.
        out["name"] = cp1254ToUtf8(race.verdict.nameBytes.c_str());
        out["nameHex"] = hex(race.verdict.nameBytes);
        out["player"] = race.verdict.player;
        out["bestOpponent"] = bestOpponent(race.verdict);
        json opponents = json::array();
        for (const Standing& s : race.verdict.opponents)
            opponents.push_back({{"name", s.name}, {"checkpoints", s.checkpoints}});
        out["opponents"] = opponents;
        out["raceFrames"] = race.verdict.raceFrames;
        out["raceMilliseconds"] = race.verdict.raceMs;
        out["frames"] = race.verdict.frames;
        out["platform"] = race.verdict.platform;
        if (race.verdict.raceStartFrame >= 0) out["raceStartFrame"] = race.verdict.raceStartFrame;
        out["verifiedAt"] = isoTime(race.verifiedAtMs);
    }
    return out;
}

// Accepts only 1 to 12 decimal digits, so there is no sign, no empty text, and `stoll` cannot
// overflow.
bool parseCount(const std::string& text, int64_t* value) {
    if (text.empty() || text.size() > 12) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    *value = std::stoll(text);
    return true;
}

class Board {
public:
    // The id joins host, process id and start time in milliseconds. This keeps two boards on one
    // database, or two runs of one board, apart. The zeroed buffer and `size - 1` keep the host
    // name terminated even when it is truncated.
    explicit Board(const BoardOptions& options)
        : options(options), db(options.database), limit(options.submissionsPerMinute) {
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        id = std::string(host) + ":" + std::to_string(getpid()) + ":" + std::to_string(wallMs());
        // Each process gets its own scratch folder for journals, which the destructor removes.
        scratch = fs::temp_directory_path() / ("zarvola-board-" + std::to_string(getpid()));
        fs::create_directories(scratch);
    }
    ~Board() {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    int run();

private:
    void routes(httplib::Server& server);
    void postRace(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader);
    void verifyLoop(int index);
    void heartbeatLoop();

    BoardOptions options;
    Database db;
    SubmissionLimit limit;
    std::string id;
    fs::path scratch;
    std::mutex wakeLock;
    // Notified once for each newly queued race, and for all workers at shutdown.
    std::condition_variable wake;  // a race was queued here
};

// The checks run in order: inflated size over the cap gives 413; otherwise, if reading failed, a
// declared length over `maxBodyBytes` gives 413, else 400. Only then is the per-address limit
// consulted, then the journal's own checks, then storage.
void Board::postRace(const httplib::Request& req, httplib::Response& res,
                     const httplib::ContentReader& reader) {
    // httplib undoes a gzip Content-Encoding as it reads, a chunk at a time: the cap stops a bomb early. A
    // body over the size cap is read to its end and dropped by httplib, so that the sender hears why.
    std::string body;
    bool overCap = false;
    const bool read = reader([&](const char* data, size_t size) {
        // Returning false stops httplib's reader at the first chunk that would pass the cap,
        // before it is appended.
        if (body.size() + size > options.intake.maxJournalBytes) {
            overCap = true;
            return false;
        }
        body.append(data, size);
        return true;
    });
    if (overCap)
        return sendError(res, 413,
                         "the journal inflates to more than " +
                             std::to_string(options.intake.maxJournalBytes >> 20) + " MiB");
    const std::string length = req.get_header_value("Content-Length");
    // Content-Length is trusted only as plain digits shorter than 19 characters, so `stoull`
    // cannot overflow. It only chooses between 413 and 400 for a read that already failed.
    if (!read && !length.empty() && length.size() < 19 &&
        length.find_first_not_of("0123456789") == std::string::npos &&
        std::stoull(length) > options.maxBodyBytes)
        return sendError(res, 413,
                         "the body is larger than " + std::to_string(options.maxBodyBytes >> 20) + " MiB");
    if (!read)
        return sendError(res, 400, "the body could not be read (cut short, too slow, or over the size cap)");
    if (!limit.allow(req.remote_addr, wallMs()))
        return sendError(res, 429,
                         "this address sent " + std::to_string(options.submissionsPerMinute) +
                             " races in the last minute; try again later");
    Intake in = takeJournal(std::move(body), options.intake);
    if (!in.ok) return sendError(res, in.status, in.reason);
    const Submitted s = submitRace(db, in.hash, in.journal, req.remote_addr, wallMs());
    // A race already stored answers 200 with `sentBefore` true and wakes no worker; a new one
    // answers 202.
    if (s.fresh) wake.notify_one();
    sendJson(res, s.fresh ? 202 : 200, {{"id", s.id}, {"state", s.state}, {"sentBefore", !s.fresh}});
}

void Board::routes(httplib::Server& server) {
    server.Post("/api/races", [this](const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& reader) { postRace(req, res, reader); });
    server.Get(R"(/api/races/(\d{1,18}))", [this](const httplib::Request& req, httplib::Response& res) {
        // The route allows at most 18 digits, so `stoll` always fits.
        const std::optional<RaceRow> race = findRace(db, std::stoll(req.matches[1]));
        if (!race) return sendError(res, 404, "there is no race " + std::string(req.matches[1]));
        sendJson(res, 200, raceJson(*race));
    });
    server.Get(R"(/api/races/(\d{1,18})/journal)", [this](const httplib::Request& req,
                                                          httplib::Response& res) {
        const std::optional<StoredJournal> stored = storedRaceJournal(db, std::stoll(req.matches[1]));
        if (!stored) return sendError(res, 404, "there is no race " + std::string(req.matches[1]));
        // Kept gzipped, sent so to whoever takes gzip (every browser), inflated for anyone else.
        res.set_header("Vary", "Accept-Encoding");
        // The stored gzip bytes go out untouched only when the request's Accept-Encoding contains
        // "gzip".
        if (stored->gzipped && req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos) {
            res.set_header("Content-Encoding", "gzip");
            return res.set_content(stored->bytes, "application/octet-stream");
        }
        std::string journal;
        bool overCap = false;
        // No size cap is applied here, since the bytes were capped when they were taken in.
        if (stored->gzipped && !inflateCapped(stored->bytes, SIZE_MAX, &journal, &overCap))
            return sendError(res, 500, "the stored journal cannot be inflated");
        res.set_content(stored->gzipped ? journal : stored->bytes, "application/octet-stream");
    });
    server.Get("/api/records", [this](const httplib::Request& req, httplib::Response& res) {
        // Without parameters the page starts at offset 0 with 100 records.
        int64_t offset = 0, count = 100;
        if (req.has_param("offset") && !parseCount(req.get_param_value("offset"), &offset))
            return sendError(res, 400, "offset must be a whole number from 0");
        if (req.has_param("limit") &&
            (!parseCount(req.get_param_value("limit"), &count) || count < 1 || count > MAX_RECORDS_PAGE))
            return sendError(res, 400,
                             "limit must be a whole number from 1 to " + std::to_string(MAX_RECORDS_PAGE));
        json records = json::array();
        // Places count from `offset + 1`, so offset 200 makes the first record place 201.
        int64_t place = offset;
        for (const RaceRow& race : rankedRecords(db, offset, count)) {
            json r = raceJson(race);
            r["place"] = ++place;
            records.push_back(r);
        }
        sendJson(res, 200,
                 {{"offset", offset}, {"limit", count}, {"total", countRecords(db)}, {"records", records}});
    });
    // The browser game may be served by another host and name this board (index.html?board=URL): the API
    // answers pages from anywhere, without credentials; the board page and the site are not shared.
    server.Options(R"(/api/.*)", [](const httplib::Request&, httplib::Response& res) {
        // Answers the browser's preflight with an empty 204. Browsers may cache it for 600
        // seconds.
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET, POST");
        res.set_header("Access-Control-Allow-Headers", "Content-Type, Content-Encoding");
        res.set_header("Access-Control-Max-Age", "600");
    });
    // Every answer names the board, so that the game's page it serves knows where to send races.
    server.set_post_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        // Runs after routing for every answer. The any-origin header goes only on paths under
        // /api/.
        res.set_header("X-Zarvola-Board", "1");
        if (req.path.rfind("/api/", 0) == 0) res.set_header("Access-Control-Allow-Origin", "*");
    });
    server.Get("/board.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(BOARD_PAGE, "text/html; charset=utf-8");
    });
    // Without a site folder, / redirects to the board page. With one, the folder is served from /
    // and board.html still comes from its own route.
    if (options.site.empty())
        server.Get("/",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/board.html"); });
    else if (!server.set_mount_point("/", options.site))
        std::fprintf(stderr, "zarvola_board: the site folder %s cannot be served\n", options.site.c_str());
    // A route's failure, or httplib's own refusal (a body over the cap, a malformed request), answers in
    // JSON.
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
            // An exception that is not a std::exception is reported as "unknown".
            std::string why = "unknown";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                why = e.what();
            }
            std::fprintf(stderr, "zarvola_board: %s\n", why.c_str());
            sendError(res, 500, "the board failed: " + why);
        });
    server.set_error_handler([this](const httplib::Request&, httplib::Response& res) {
        // A body already set by a route is kept. Only bare statuses from httplib get a JSON reason
        // here.
        if (!res.body.empty()) return;
        switch (res.status) {
            case 413:
                return sendError(
                    res, 413,
                    "the body is larger than " + std::to_string(options.maxBodyBytes >> 20) + " MiB");
            case 404:
                return sendError(res, 404, "there is nothing here");
            case 415:
                return sendError(res, 415, "the body's encoding is not one the board reads (gzip or none)");
            default:
                return sendError(
                    res, res.status,
                    "the request could not be handled (HTTP " + std::to_string(res.status) + ")");
        }
    });
}

// Beats about once a second, but sleeps in 100 ms steps so that shutdown waits at most that long.
// A database error is logged and the next beat tries again.
void Board::heartbeatLoop() {
    while (!stopping) {
        try {
            heartbeat(db, id, wallMs());
        } catch (const SqlError& e) {
            std::fprintf(stderr, "zarvola_board: heartbeat: %s\n", e.what());
        }
        for (int i = 0; i < 10 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void Board::verifyLoop(int index) {
    // Each worker gets its own name under the board id, and claims are written and checked under
    // that name.
    const std::string worker = id + "/" + std::to_string(index);
    while (!stopping) {
        std::optional<Claim> claim;
        try {
            const int64_t now = wallMs();
            // Passes the current time and a cutoff `staleSeconds` earlier to `claimRace`.
            claim = claimRace(db, id, worker, now, now - int64_t(options.staleSeconds) * 1000);
        } catch (const SqlError& e) {
            std::fprintf(stderr, "zarvola_board: claiming a race: %s\n", e.what());
        }
        if (!claim) {
            // Other boards queue races too: look again soon even when nothing wakes this one.
            std::unique_lock<std::mutex> hold(wakeLock);
            // A notify or the 200 ms timeout both lead to another claim attempt, so spurious
            // wakeups do no harm.
            wake.wait_for(hold, std::chrono::milliseconds(200));
            continue;
        }
        const fs::path journal = scratch / ("race-" + std::to_string(claim->id) + ".journal");
        // The journal is written to a file named by the race id, replayed in a child process, and
        // removed whether or not the replay ran.
        std::ofstream(journal, std::ios::binary | std::ios::trunc) << claim->journal;
        const ReplayOutcome outcome = replayInChild(journal.string(), options.replay);
        std::error_code ignored;
        fs::remove(journal, ignored);
        try {
            if (!outcome.ran) {
                std::fprintf(stderr, "zarvola_board: race %lld waits: %s\n", (long long)claim->id,
                             outcome.why.c_str());
                // The race is handed back and the worker pauses a second, so a replay that keeps
                // failing does not spin.
                releaseRace(db, claim->id, worker);
                std::this_thread::sleep_for(std::chrono::seconds(1));
                continue;
            }
            // `written` is false when the claim no longer belongs to this worker, and the verdict
            // is then dropped.
            const bool written = finishRace(db, claim->id, worker, outcome.verdict, wallMs());
            std::fprintf(stderr, "zarvola_board: race %lld %s%s%s (%.2f s CPU)%s\n", (long long)claim->id,
                         outcome.verdict.verified ? "verified" : "rejected: ", outcome.verdict.reason.c_str(),
                         outcome.verdict.verified ? "" : "", outcome.cpuSeconds,
                         written ? "" : "; another board had taken it back, so this result is dropped");
        } catch (const SqlError& e) {
            std::fprintf(stderr, "zarvola_board: race %lld: %s\n", (long long)claim->id, e.what());
        }
    }
}

int Board::run() {
    migrate(db);
    heartbeat(db, id, wallMs());
    httplib::Server server;
    // The server answers up to 32 requests at once.
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.set_payload_max_length(options.maxBodyBytes);
    server.set_read_timeout(options.readTimeoutSeconds, 0);
    server.set_write_timeout(options.readTimeoutSeconds, 0);
    // An idle kept-alive connection counts as a stalled sender too.
    server.set_keep_alive_timeout(std::min(5, options.readTimeoutSeconds));
    routes(server);
    // Port 0: any free port, printed below (the tests start boards side by side).
    const int port = options.port == 0 ? server.bind_to_any_port(options.host.c_str())
                     : server.bind_to_port(options.host.c_str(), options.port) ? options.port
                                                                               : -1;
    // A failed bind gives -1 from either branch. Port 0 binds any free port and yields the port
    // chosen.
    if (port <= 0) {
        std::fprintf(stderr, "zarvola_board: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    // With SIGPIPE ignored, writing to a client that has gone away returns an error instead of
    // ending the process.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGINT, stopOnSignal);
    signal(SIGTERM, stopOnSignal);
    std::vector<std::thread> threads;
    // This thread polls the signal flag every 100 ms and stops the server from outside the
    // handler.
    threads.emplace_back([&server] {
        while (!signalled && !stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stopping = true;
        server.stop();
    });
    threads.emplace_back([this] { heartbeatLoop(); });
    for (int i = 0; i < options.workers; ++i) threads.emplace_back([this, i] { verifyLoop(i); });
    std::printf("zarvola_board: serving http://%s:%d/board.html with %d verify workers on %s\n",
                options.host.c_str(), port, options.workers,
                db.dialect() == SqlDialect::SQLITE ? "SQLite" : "PostgreSQL");
    std::fflush(stdout);
    // Blocks until `server.stop` or a listen failure.
    server.listen_after_bind();
    stopping = true;
    // Wakes the workers waiting on `wake` so they see `stopping` at once. The watcher thread also
    // leaves once `stopping` is set, so every join returns.
    wake.notify_all();
    for (std::thread& t : threads) t.join();
    return 0;
}
}  // namespace

int runBoard(const BoardOptions& options) {
    // Errors from the constructor (database, scratch folder) or from `run` are printed and give
    // exit status 1.
    try {
        Board board(options);
        return board.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvola_board: %s\n", e.what());
        return 1;
    }
}
