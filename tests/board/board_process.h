// Runs zarvola_board as the tests' own child process on a free port of 127.0.0.1, and talks to it.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class BoardProcess {
public:
    // Starts the board in `folder` (which gets an empty doku/) with `args` after --database and --port 0, and
    // waits for it to print its address.
    BoardProcess(const std::string& folder, const std::string& database,
                 const std::vector<std::string>& args);
    ~BoardProcess();
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    bool started() const { return port > 0; }
    int port = 0;
    httplib::Client client() const;
    void kill(int signal);       // and wait for it
    std::string errors() const;  // what it wrote to stderr so far

private:
    pid_t pid = -1;
    std::string errorFile;
};

// The folder the tests' board executable and the stand-in verifier were built in.
std::string boardProgram();
std::string standInVerifier();

// A journal that the stand-in verifier answers from: the header of a whole journal with no frames, then the
// words.
std::string standInJournal(const std::string& words);

// Polls the race until it leaves the queue or `seconds` pass; its last answer.
nlohmann::json waitForRace(const BoardProcess& board, int64_t id, int seconds = 30);
