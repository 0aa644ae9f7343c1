// The game's own sending of won races to a record board: the outbox, what each answer does to it, two games
// sending at once, and whole runs of the game on the scripted platform sending to a real zarvola_board that
// replays them.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>

#include "board/board_process.h"
#include "board/journal_intake.h"
#include "platform/http_post.h"
#include "platform/script.h"
#include "screens/pointer_path.h"
#include "shell/game_state.h"
#include "shell/record_board.h"
#include "shell/settings.h"
#include "support/journal_builder.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

constexpr uint32_t SEND_WAIT_MS = 60000;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The outbox's file names, claims included.
std::set<std::string> outboxFiles(const fs::path& data) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(outboxFolder(data.string()), ignored))
        names.insert(entry.path().filename().string());
    return names;
}

// A port on 127.0.0.1 that nothing listens on: one the system handed out, closed again.
int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    close(fd);
    return bound ? ntohs(address.sin_port) : 9;  // the discard port, closed on a test machine
}

// A board stand-in on 127.0.0.1 that counts what it is sent and answers every race with one status.
class TestServer {
public:
    explicit TestServer(int status) {
        server.Post(
            "/api/races", [this, status](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard<std::mutex> hold(lock);
                bodies.push_back(request.body);
                encodings.push_back(request.get_header_value("Content-Encoding"));
                response.status = status;
                response.set_content(
                    status == 202 ? "{\"id\":" + std::to_string(bodies.size()) + "}" : "{\"error\":\"no\"}",
                    "application/json");
            });
        port = server.bind_to_any_port("127.0.0.1");
        // Bound and listening already: a request sent before the loop starts waits in the backlog.
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~TestServer() {
        server.stop();
        thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::vector<std::string> received() {
        std::lock_guard<std::mutex> hold(lock);
        return bodies;
    }
    std::vector<std::string> encodingsSeen() {
        std::lock_guard<std::mutex> hold(lock);
        return encodings;
    }

private:
    httplib::Server server;
    std::thread thread;
    std::mutex lock;
    std::vector<std::string> bodies;
    std::vector<std::string> encodings;  // each request's Content-Encoding
    int port = 0;
};

// A data folder of the test's own, as $XDG_DATA_HOME would give the game.
fs::path freshDataFolder(const std::string& name) {
    const fs::path data = fs::path(testing::TempDir()) / name;
    fs::remove_all(data);
    fs::create_directories(outboxFolder(data.string()));
    return data;
}

TEST(RaceSending, EachAnswerRemovesOrKeepsTheRace) {
    struct Case {
        int status;  // 0: nothing listens
        bool kept;
        const char* logged;
    };
    const Case cases[] = {
        {202, false, "took the race"},      {200, false, "took the race"},
        {400, false, "refused the race"},   {413, false, "refused the race"},
        {408, true, "waits in the outbox"}, {429, true, "waits in the outbox"},
        {500, true, "waits in the outbox"}, {503, true, "waits in the outbox"},
        {0, true, "waits in the outbox"},
    };
    for (const Case& k : cases) {
        const std::string what = "answer " + std::to_string(k.status);
        const fs::path data = freshDataFolder("answer" + std::to_string(k.status));
        const std::string entry = "race-20261217-200000-1-1.journal.gz";
        writeText(fs::path(outboxFolder(data.string())) / entry, gzipBytes("a journal's bytes"));
        std::unique_ptr<TestServer> server;
        std::string url = "http://127.0.0.1:" + std::to_string(closedPort());
        if (k.status) {
            server = std::make_unique<TestServer>(k.status);
            url = server->url();
        }
        sendOutbox(racesUrlOf(url + "/"), data.string());
        ASSERT_TRUE(platformPostsFinished(SEND_WAIT_MS)) << what;
        if (server) {
            ASSERT_EQ(server->received().size(), 1u) << what;
            // The server inflates a gzip body by itself: what it got is what the entry holds, compressed.
            EXPECT_EQ(server->received()[0], "a journal's bytes") << what;
            EXPECT_EQ(server->encodingsSeen()[0], "gzip") << what;
        }
        EXPECT_EQ(outboxFiles(data), k.kept ? std::set<std::string>{entry} : std::set<std::string>{}) << what;
        const std::string log = readText(boardLogPath(data.string()));
        EXPECT_NE(log.find(k.logged), std::string::npos) << what << ": " << log;
        EXPECT_NE(log.find(entry), std::string::npos) << what << ": " << log;
    }
}

// Two games started at once both send the outbox: each race reaches the board once. A claim left by a game
// that stopped long ago is sent again; a fresh one is another game's send under way, and is left alone.
TEST(RaceSending, TwoGamesAtOnceSendEachRaceOnce) {
    const fs::path data = freshDataFolder("two_games");
    const fs::path outbox = outboxFolder(data.string());
    std::set<std::string> sent;
    for (int i = 0; i < 6; ++i) {
        const std::string body = "race " + std::to_string(i);
        writeText(outbox / ("race-20261217-20000" + std::to_string(i) + "-7-1.journal.gz"), gzipBytes(body));
        sent.insert(body);
    }
    const std::string stale = "race-20261217-190000-8-1.journal.gz.sending-1000";
    writeText(outbox / stale, gzipBytes("stale"));
    sent.insert("stale");
    const std::string underWay =
        "race-20261217-190000-9-1.journal.gz.sending-" + std::to_string(int64_t(std::time(nullptr)));
    writeText(outbox / underWay, gzipBytes("under way"));

    TestServer server(202);
    const std::string url = racesUrlOf(server.url());
    std::thread other([&] { sendOutbox(url, data.string()); });
    sendOutbox(url, data.string());
    other.join();
    ASSERT_TRUE(platformPostsFinished(SEND_WAIT_MS));
    std::vector<std::string> received = server.received();
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_EQ(std::set<std::string>(received.begin(), received.end()), sent);
    EXPECT_EQ(outboxFiles(data), std::set<std::string>{underWay});

    // The next start finds nothing more to send.
    sendOutbox(url, data.string());
    ASSERT_TRUE(platformPostsFinished(SEND_WAIT_MS));
    EXPECT_EQ(server.received().size(), sent.size());
}

// Starts a race, leaves it from the pause screen at once (a tie, which is a win), types the name, saves the
// record with "OK" and plays `framesAfter` more frames.
Journal wonRun(const std::string& name, int framesAfter) {
    JournalBuilder j;
    PointerPath pointer(j);
    j.frames(1).tap(SCAN_ENTER).frames(3).tap(SCAN_ESCAPE).frames(1);
    pointer.clickAt(500, 350);  // "Back Menu" on the pause screen
    j.frames(2).type(name).frames(1);
    pointer.clickAt(800, 670);  // "OK"
    j.frames(framesAfter);
    return j.journal();
}

struct NotSent;

// The game's folder (doku/ with the generated assets, the record its own), a board with the game's replay
// over the same assets, and the data and settings folders of a player whose settings name a board.
class GameAndBoard : public testing::Test {
protected:
    void SetUp() override {
        root = fs::path(testing::TempDir()) / "game_and_board";
        fs::remove_all(root);
        for (const fs::path& folder : {root / "game" / "doku", root / "board" / "doku"})
            for (const fs::directory_entry& entry : fs::directory_iterator(std::getenv("ZARVOLA_ASSETS")))
                if (entry.path().filename() != "skor.ytl") {
                    fs::create_directories(folder);
                    fs::create_symlink(entry.path(), folder / entry.path().filename());
                }
        setenv("XDG_DATA_HOME", (root / "share").string().c_str(), 1);
        data = root / "share" / "zarvola";
        fs::current_path(root / "game");
    }

    void startBoard() {
        std::vector<std::string> args = {"--verifier", ZARVOLA_VERIFY};
#ifdef ZARVOLA_SANITIZED
        args.insert(args.end(), {"--memory-mib", "0"});
#endif
        board =
            std::make_unique<BoardProcess>((root / "board").string(), (root / "board.sqlite").string(), args);
        ASSERT_TRUE(board->started()) << board->errors();
    }
    std::string boardUrl() const {
        return "http://127.0.0.1:" + std::to_string(board->port);
    }

    void playWithBoard(const std::string& url, const Journal& run) {
        writeText(fs::path(std::getenv("XDG_CONFIG_HOME")) / "zarvola" / "settings.ini",
                  "window = window\nboard = " + url + "\n");
        scriptLoad(run);
        gameMain();
    }

    // The board's verified records, once there is one (or after two minutes).
    json verifiedRecords() {
        json records = json::array();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        httplib::Client c = board->client();
        while (records.empty() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (auto answer = c.Get("/api/records?offset=0&limit=10"))
                records = json::parse(answer->body).value("records", json::array());
        }
        return records;
    }

    void notSentThenNextStart(const NotSent& k);

    fs::path root, data;
    std::unique_ptr<BoardProcess> board;
};

TEST_F(GameAndBoard, AWonRaceIsSentAndVerified) {
    startBoard();
    playWithBoard(boardUrl(), wonRun("Ay\xfe"
                                     "e",
                                     3));
    ASSERT_TRUE(platformPostsFinished(SEND_WAIT_MS));
    const std::string log = readText(boardLogPath(data.string()));
    EXPECT_NE(log.find("took the race"), std::string::npos) << log;
    EXPECT_TRUE(outboxFiles(data).empty());
    const json records = verifiedRecords();
    ASSERT_EQ(records.size(), 1u) << board->errors();
    EXPECT_EQ(records[0]["nameHex"], "4179fe65") << records;
    EXPECT_EQ(records[0]["platform"], "linux") << records;
}

// A race the board did not get (it was down, or the game quit before the send) waits in the outbox; the
// next start sends it, and the board verifies it. One game run per process: a case each.
struct NotSent {
    bool boardUp;     // during the run
    int framesAfter;  // frames after the "OK"; 1: the game quits in the frame that saves
    const char* logged;
};

void GameAndBoard::notSentThenNextStart(const NotSent& k) {
    startBoard();
    playWithBoard(k.boardUp ? boardUrl() : "http://127.0.0.1:" + std::to_string(closedPort()),
                  wonRun("Kaz", k.framesAfter));
    ASSERT_TRUE(platformPostsFinished(SEND_WAIT_MS));
    EXPECT_NE(readText(boardLogPath(data.string())).find(k.logged), std::string::npos)
        << readText(boardLogPath(data.string()));
    ASSERT_EQ(outboxFiles(data).size(), 1u);

    // The next start, with the board up.
    settings.board = boardUrl();
    startRecordBoard();
    ASSERT_TRUE(platformPostsFinished(SEND_WAIT_MS));
    EXPECT_TRUE(outboxFiles(data).empty());
    const json records = verifiedRecords();
    ASSERT_EQ(records.size(), 1u) << board->errors();
    EXPECT_EQ(records[0]["nameHex"], "4b617a") << records;
}

TEST_F(GameAndBoard, ARaceSentToABoardThatIsDownGoesAtTheNextStart) {
    notSentThenNextStart({false, 3, "waits in the outbox for the next start"});
}

TEST_F(GameAndBoard, ARaceSavedAsTheGameQuitsGoesAtTheNextStart) {
    notSentThenNextStart({true, 1, "quit before the race was sent"});
}
}  // namespace
