// Starting and stopping the board under test.
#include "board/board_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

// Both paths come from build-time macros.
std::string boardProgram() {
    return ZARVOLA_BOARD;
}
std::string standInVerifier() {
    return BOARD_STAND_IN;
}

BoardProcess::BoardProcess(const std::string& folder, const std::string& database,
                           const std::vector<std::string>& args) {
    // The board closes a connection whose body it refuses while the client may still be sending it.
    signal(SIGPIPE, SIG_IGN);
    // The board runs with folder as its working directory, so doku/ is made inside it first.
    fs::create_directories(fs::path(folder) / "doku");
    // The random number keeps apart the stderr files of boards started one after another in the
    // same folder.
    errorFile = (fs::path(folder) / ("board-" + std::to_string(std::rand()) + ".err")).string();
    // Port 0 leaves the choice of port to the board; the port it serves on is read back from its
    // first line below.
    std::vector<std::string> all = {boardProgram(), "--database", database, "--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers point into all, which lives until execv has replaced the child.
    for (std::string& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    int ends[2];
    // On failure port stays 0, so started() reports false.
    if (pipe(ends) != 0) return;
    pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that dies leaves no board behind
        dup2(ends[1], 1);
        const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, 2);
        close(ends[0]);
        // Either failure exits before printing an address, so the parent reads no port and
        // started() is false.
        if (chdir(folder.c_str()) != 0) _exit(99);
        execv(argv[0], argv.data());
        _exit(98);
    }
    // Closing the write end here lets read() see end of file if the child dies without printing;
    // otherwise the loop below would block forever.
    close(ends[1]);
    // The first line names the address: "... serving http://127.0.0.1:PORT/board.html ...".
    std::string line;
    char c;
    while (read(ends[0], &c, 1) == 1 && c != '\n') line += c;
    close(ends[0]);
    const size_t at = line.find("127.0.0.1:");
    if (at != std::string::npos) port = std::atoi(line.c_str() + at + 10);
}

BoardProcess::~BoardProcess() {
    kill(SIGTERM);
}

void BoardProcess::kill(int signal) {
    // pid is -1 when no child was started or it was already reaped, so a kill after kill(SIGKILL),
    // as in the destructor, does nothing.
    if (pid <= 0) return;
    ::kill(pid, signal);
    int status = 0;
    // Reaping the child here means it has ended before kill returns, so a new board can start on
    // the same store.
    waitpid(pid, &status, 0);
    pid = -1;
}

std::string BoardProcess::errors() const {
    std::ifstream in(errorFile);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

httplib::Client BoardProcess::client() const {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(30, 0);
    c.set_write_timeout(30, 0);
    return c;
}

std::string standInJournal(const std::string& words) {
    // ZVJOURN5, no frames, the pointer at 0, 0, no bindings; then the words, which no replay reads.
    std::string bytes = "ZVJOURN5";
    // With "NAME=41;" the journal is 8 + 16 + 8 = 32 bytes.
    bytes.append(16, '\0');
    return bytes + words;
}

nlohmann::json waitForRace(const BoardProcess& board, int64_t id, int seconds) {
    nlohmann::json race;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    httplib::Client c = board.client();
    // Failed requests are retried; after the deadline the last parsed answer is returned, which
    // may still be queued, or empty JSON if none came.
    while (std::chrono::steady_clock::now() < until) {
        if (auto answer = c.Get("/api/races/" + std::to_string(id))) {
            race = nlohmann::json::parse(answer->body);
            if (race.value("state", "") != "queued") return race;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return race;
}
