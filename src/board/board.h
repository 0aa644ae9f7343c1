// One board process: the HTTP API (and, with a site folder, the browser game and the board page) over a
// store, with a pool of workers that verify the queued races by replaying them.
#pragma once

#include <cstdint>
#include <string>

#include "board/journal_intake.h"
#include "board/replay_child.h"

struct BoardOptions {
    std::string database = "board.sqlite";
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string site;  // static files, served under /
    int workers = 2;
    size_t maxBodyBytes = size_t(16) << 20;
    IntakeLimits intake;
    ReplayLimits replay;
    int submissionsPerMinute = 30;  // per address
    int readTimeoutSeconds = 10;    // a sender that stalls this long is cut off
    int staleSeconds = 6;           // a board not heard from this long has its claims taken back
};

// Serves until SIGINT or SIGTERM; the exit status for main.
int runBoard(const BoardOptions& options);
