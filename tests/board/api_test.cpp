// The board as a client sees it, over HTTP on 127.0.0.1, with the stand-in verifier as its replay: the
// routes, every limit with its JSON reason, replays that crash or run away, and a board killed while it
// verifies, on SQLite and on PostgreSQL.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "board/board_process.h"
#include "board/journal_intake.h"
#include "board/race_store.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

fs::path caseFolder() {
    std::string name = std::string("board_api_") +
                       testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
                       testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const fs::path folder = fs::path(testing::TempDir()) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::vector<std::string> boardArgs(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--verifier", standInVerifier(), "--workers", "2"};
#ifdef ZARVOLA_SANITIZED
    args.insert(args.end(), {"--memory-mib", "0"});  // the sanitizers reserve more address space than any cap
#endif
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

json post(const BoardProcess& board, const std::string& body, bool gzip = false, int* status = nullptr) {
    httplib::Client c = board.client();
    httplib::Headers headers;
    if (gzip) headers.emplace("Content-Encoding", "gzip");
    auto answer = c.Post("/api/races", headers, gzip ? gzipBytes(body) : body, "application/octet-stream");
    if (!answer) return json{{"error", "no answer: " + httplib::to_string(answer.error())}};
    if (status) *status = answer->status;
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    return json::parse(answer->body);
}

json get(const BoardProcess& board, const std::string& path, int* status = nullptr) {
    httplib::Client c = board.client();
    auto answer = c.Get(path);
    if (!answer) return json{{"error", "no answer"}};
    if (status) *status = answer->status;
    return json::parse(answer->body);
}

class BoardApi : public testing::Test {
protected:
    void SetUp() override {
        folder = caseFolder();
        board =
            std::make_unique<BoardProcess>(folder.string(), (folder / "board.sqlite").string(), boardArgs());
        ASSERT_TRUE(board->started()) << board->errors();
    }
    fs::path folder;
    std::unique_ptr<BoardProcess> board;
};

TEST_F(BoardApi, AVerifiedRaceCarriesItsStandingsAndItsNameDecodedFromTheGamesCodePage) {
    // "ŞÜKRÜ<b>" in code page 1254: the name goes out as UTF-8, its bytes as hex.
    int status = 0;
    const json sent =
        post(*board, standInJournal("NAME=dedc4b52dc3c623e;PLAYER=7;OPPONENT=5;"), false, &status);
    ASSERT_EQ(status, 202) << sent;
    EXPECT_EQ(sent["state"], "queued");
    const json race = waitForRace(*board, sent["id"]);
    ASSERT_EQ(race["state"], "verified") << race << board->errors();
    EXPECT_EQ(race["name"],
              "\xc5\x9e\xc3\x9c"
              "K"
              "R\xc3\x9c<b>");
    EXPECT_EQ(race["nameHex"], "dedc4b52dc3c623e");
    EXPECT_EQ(race["player"], 7);
    EXPECT_EQ(race["bestOpponent"], 5);
    EXPECT_EQ(race["opponents"],
              json::parse(R"([{"name":"Ahmet","checkpoints":5},{"name":"Zeynep","checkpoints":0}])"));
    EXPECT_EQ(race["raceMilliseconds"], 350000);
    EXPECT_EQ(race["platform"], "linux");
    EXPECT_FALSE(race.contains("raceStartFrame")) << "a replay that names no race start";
}

TEST_F(BoardApi, TheRacesStartFrameIsKeptForWatching) {
    const json race = waitForRace(*board, post(*board, standInJournal("NAME=41;PLAYER=2;START=4321;"))["id"]);
    ASSERT_EQ(race["state"], "verified") << race << board->errors();
    EXPECT_EQ(race["raceStartFrame"], 4321);
    EXPECT_EQ(get(*board, "/api/records")["records"][0]["raceStartFrame"], 4321);
}

// A game page served from another host sends to the board and reads it: the API answers its preflight and
// names any origin, without credentials; the board's own page does not, but says it is the board's.
TEST_F(BoardApi, TheApiAnswersPagesFromOtherOriginsAndTheBoardPageDoesNot) {
    httplib::Client c = board->client();
    const httplib::Headers from = {{"Origin", "http://elsewhere.test"},
                                   {"Access-Control-Request-Method", "POST"},
                                   {"Access-Control-Request-Headers", "content-type, content-encoding"}};
    auto preflight = c.Options("/api/races", from);
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Content-Encoding"),
              std::string::npos);
    EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Credentials"));
    const httplib::Headers origin = {{"Origin", "http://elsewhere.test"}};
    for (const char* path : {"/api/records", "/api/races/999"}) {
        auto answer = c.Get(path, origin);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), "*") << path;
    }
    auto sent = c.Post("/api/races", origin, standInJournal("NAME=41;"), "application/octet-stream");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->get_header_value("Access-Control-Allow-Origin"), "*");
    auto page = c.Get("/board.html", origin);
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->has_header("Access-Control-Allow-Origin"));
    // Every answer names the board: the game's page it serves finds it so.
    EXPECT_EQ(page->get_header_value("X-Zarvola-Board"), "1");
}

TEST_F(BoardApi, TheSameJournalSentAgainPlainOrCompressedIsTheSameRaceWithTheSameBytes) {
    const std::string journal = standInJournal(std::string("NAME=41;PLAYER=1;\0\xff\x01", 21));
    int first = 0, again = 0;
    const json a = post(*board, journal, false, &first);
    const json b = post(*board, journal, true, &again);
    EXPECT_EQ(first, 202);
    EXPECT_EQ(again, 200);
    EXPECT_EQ(a["id"], b["id"]);
    EXPECT_EQ(b["sentBefore"], true);
    httplib::Client c = board->client();
    const std::string path = "/api/races/" + std::to_string(a["id"].get<int64_t>()) + "/journal";
    auto bytes = c.Get(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->body, journal);
    EXPECT_FALSE(bytes->has_header("Content-Encoding"));
    // A client that takes gzip gets the stored, compressed bytes: a whole race's journal is megabytes.
    c.set_decompress(false);
    auto packed = c.Get(path, {{"Accept-Encoding", "gzip, deflate"}});
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
    std::string inflated;
    bool overCap = false;
    EXPECT_TRUE(inflateCapped(packed->body, 1 << 20, &inflated, &overCap));
    EXPECT_EQ(inflated, journal);
}

TEST_F(BoardApi, RecordsListOnlyVerifiedWonRacesBestFirst) {
    const std::pair<const char*, const char*> sent[] = {
        {"a", "NAME=61;PLAYER=4;OPPONENT=4;"},    {"b", "NAME=62;PLAYER=6;OPPONENT=1;"},
        {"lost", "NAME=63;PLAYER=9;LOSE;"},       {"c", "NAME=64;PLAYER=4;OPPONENT=0;"},
        {"unsaved", "NAME=65;PLAYER=9;UNSAVED;"},
    };
    for (const auto& s : sent) waitForRace(*board, post(*board, standInJournal(s.second))["id"]);
    const json page = get(*board, "/api/records?offset=0&limit=100");
    std::vector<std::string> names;
    for (const json& r : page["records"]) names.push_back(r["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "d", "a"}));
    EXPECT_EQ(page["total"], 3);
    EXPECT_EQ(page["records"][1]["place"], 2);
    EXPECT_EQ(get(*board, "/api/records?offset=1&limit=1")["records"][0]["place"], 2);
}

TEST_F(BoardApi, ARaceTheReplayDoesNotVerifyIsRejectedWithItsReason) {
    struct Case {
        const char* words;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"LOSE;", "does not end in a won race"},
        {"UNSAVED;", "record was not saved"},
        {"CRASH;", "crashed (Segmentation fault)"},
        {"SILENT;", "gave no answer"},
    };
    for (const Case& c : cases) {
        const json race = waitForRace(*board, post(*board, standInJournal(c.words))["id"]);
        EXPECT_EQ(race["state"], "rejected") << c.words;
        EXPECT_NE(race.value("reason", "").find(c.reasonPart), std::string::npos) << c.words << ": " << race;
    }
}

TEST(BoardLimits, ARunawayReplayEndsOnlyItsChildAndTheBoardKeepsServing) {
    const fs::path folder = caseFolder();
    // The wall limit is well above the CPU one, so that on a busy machine the spinner still uses up its
    // second of CPU before the wall clock runs out.
    BoardProcess board(folder.string(), (folder / "board.sqlite").string(),
                       boardArgs({"--cpu-seconds", "1", "--wall-seconds", "8"}));
    ASSERT_TRUE(board.started()) << board.errors();
    const int64_t spin = post(board, standInJournal("SPIN;"))["id"];
    const int64_t hang = post(board, standInJournal("HANG;"))["id"];
    // Both workers are busy with a runaway; the board still answers at once.
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(get(board, "/api/races/" + std::to_string(spin))["state"], "queued");
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
    const json spun = waitForRace(board, spin), hung = waitForRace(board, hang);
    EXPECT_NE(spun.value("reason", "").find("more than 1 s of CPU time"), std::string::npos) << spun;
    EXPECT_NE(hung.value("reason", "").find("longer than 8 s"), std::string::npos) << hung;
    EXPECT_EQ(waitForRace(board, post(board, standInJournal("NAME=41;"))["id"])["state"], "verified");
}

#ifndef ZARVOLA_SANITIZED
TEST(BoardLimits, AReplayOverItsMemoryCapEndsAlone) {
    const fs::path folder = caseFolder();
    BoardProcess board(folder.string(), (folder / "board.sqlite").string(),
                       boardArgs({"--memory-mib", "256"}));
    ASSERT_TRUE(board.started()) << board.errors();
    const json race = waitForRace(board, post(board, standInJournal("HOG;"))["id"]);
    EXPECT_EQ(race["state"], "rejected");
    EXPECT_NE(race.value("reason", "").find("crashed"), std::string::npos) << race;
}
#endif

TEST(BoardLimits, EveryRefusalIsJsonWithAReason) {
    const fs::path folder = caseFolder();
    BoardProcess board(folder.string(), (folder / "board.sqlite").string(),
                       boardArgs({"--max-frames", "500", "--submissions-per-minute", "3"}));
    ASSERT_TRUE(board.started()) << board.errors();
    struct Case {
        const char* what;
        std::string body;
        bool gzip;
        int status;
        const char* reasonPart;
    };
    std::string tooManyFrames = standInJournal("");
    tooManyFrames[8] = char(0xf5);
    tooManyFrames[9] = char(0x01);  // 501 frames
    const Case cases[] = {
        {"over 16 MiB", std::string((size_t(16) << 20) + 1, 'a'), false, 413, "larger than 16 MiB"},
        {"a gzip bomb", std::string(size_t(200) << 20, '\0'), true, 413, "inflates to more than 128 MiB"},
        {"not a journal", "hello", false, 400, "not a journal"},
        {"too many frames", tooManyFrames, false, 413, "501 frames"},
    };
    for (const Case& c : cases) {
        int status = 0;
        const json answer = post(board, c.body, c.gzip, &status);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_NE(answer.value("error", "").find(c.reasonPart), std::string::npos)
            << c.what << ": " << answer;
    }
    // The address has used 2 of its 3 a minute on bodies that got as far as the count (the bomb and the
    // oversize body were stopped before it): one more goes in, the next is refused.
    int status = 0;
    post(board, standInJournal("NAME=41;"), false, &status);
    EXPECT_EQ(status, 202);
    const json refused = post(board, standInJournal("NAME=42;"), false, &status);
    EXPECT_EQ(status, 429);
    EXPECT_NE(refused.value("error", "").find("in the last minute"), std::string::npos) << refused;
    // Reads are not limited, and each error route answers in JSON too.
    const std::pair<std::string, int> reads[] = {{"/api/races/999", 404},
                                                 {"/api/records?limit=0", 400},
                                                 {"/api/records?offset=-1", 400},
                                                 {"/nothing", 404}};
    for (const auto& r : reads) {
        const json answer = get(board, r.first, &status);
        EXPECT_EQ(status, r.second) << r.first;
        EXPECT_TRUE(answer.contains("error")) << r.first << ": " << answer;
    }
}

TEST(BoardLimits, ASenderThatStallsIsCutOffWhileOthersAreServed) {
    const fs::path folder = caseFolder();
    BoardProcess board(folder.string(), (folder / "board.sqlite").string(),
                       boardArgs({"--read-timeout", "1"}));
    ASSERT_TRUE(board.started()) << board.errors();
    const int slow = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(board.port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(slow, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    const std::string start = "POST /api/races HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\nZVJOURN5";
    ASSERT_EQ(send(slow, start.data(), start.size(), 0), ssize_t(start.size()));
    EXPECT_EQ(get(board, "/api/records")["total"], 0);
    // The board closes the stalled connection after its read timeout: recv sees the end (or an answer, then
    // the end).
    timeval wait = {5, 0};
    setsockopt(slow, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const auto began = std::chrono::steady_clock::now();
    char buffer[4096];
    ssize_t got;
    while ((got = recv(slow, buffer, sizeof buffer, 0)) > 0) {
    }
    EXPECT_EQ(got, 0) << "the connection was not closed";
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(4));
    close(slow);
}

// Kills the board with SIGKILL while races wait and are being replayed, starts it again on the same store,
// and checks that every race ended verified, its result written once.
class BoardCrash : public testing::TestWithParam<std::string> {};

TEST_P(BoardCrash, EveryQueuedRaceIsVerifiedOnceAfterAKill) {
    const fs::path folder = caseFolder();
    std::string database = (folder / "board.sqlite").string();
    if (GetParam() == "PostgreSQL") {
        const char* address = std::getenv("ZARVOLA_TEST_POSTGRES");
        if (!address) GTEST_SKIP() << "no PostgreSQL: run through with_postgres.sh";
        database = address;
    }
    const fs::path log = folder / "replays.log";
    setenv("BOARD_STAND_IN_LOG", log.c_str(), 1);
    constexpr int RACES = 24;
    std::vector<int64_t> ids;
    {
        BoardProcess board(folder.string(), database, boardArgs({"--stale-seconds", "2"}));
        ASSERT_TRUE(board.started()) << board.errors();
        if (GetParam() == "PostgreSQL") {
            // A clean slate in the shared database.
            Database db(database);
            db.run("DELETE FROM races");
        }
        for (int i = 0; i < RACES; ++i)
            ids.push_back(
                post(board, standInJournal("RACE=" + std::to_string(i) +
                                           ";SLOW=150;NAME=41;PLAYER=" + std::to_string(i) + ";"))["id"]);
        // Killed once a few replays have started (each takes 150 ms): some are done, two are being replayed,
        // the rest wait.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            std::ifstream in(log);
            int started = 0;
            for (std::string line; std::getline(in, line);) ++started;
            if (started >= 5 || std::chrono::steady_clock::now() > until) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        board.kill(SIGKILL);
    }
    std::map<std::string, int> before;
    {
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) ++before[line];
    }
    EXPECT_GT(before.size(), 0u);
    EXPECT_LT(before.size(), size_t(RACES));
    BoardProcess again(folder.string(), database, boardArgs({"--stale-seconds", "2"}));
    ASSERT_TRUE(again.started()) << again.errors();
    for (int64_t id : ids) EXPECT_EQ(waitForRace(again, id)["state"], "verified") << id;
    Database db(database);
    const SqlResult written = db.run("SELECT results_written, COUNT(*) FROM races GROUP BY results_written");
    ASSERT_EQ(written.rows.size(), 1u);
    EXPECT_EQ(written.rows[0][0], "1");
    EXPECT_EQ(written.rows[0][1], std::to_string(RACES));
    // Every race was replayed; only those cut off by the kill were replayed a second time.
    std::map<std::string, int> runs;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) ++runs[line];
    EXPECT_EQ(runs.size(), size_t(RACES));
    int twice = 0;
    for (const auto& r : runs) twice += r.second - 1;
    EXPECT_LE(twice, 2);
    std::printf("%s: %zu races replayed before the kill, %d replayed again after it\n", GetParam().c_str(),
                before.size(), twice);
    unsetenv("BOARD_STAND_IN_LOG");
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardCrash, testing::Values("SQLite", "PostgreSQL"),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });
}  // namespace
