// Runs the verifying replay of one journal in a child process of its own, under CPU-time, memory and
// wall-clock limits, and reads its verdict: a crash or a runaway ends only the child.
#pragma once

#include <cstdint>
#include <string>

#include "board/race_store.h"

struct ReplayLimits {
    std::string program;     // zarvola_verify
    std::string gameFolder;  // holds doku/; the child starts there
    uint32_t maxFrames = 200000;
    int cpuSeconds = 20;
    int wallSeconds = 60;
    int64_t memoryBytes = int64_t(1) << 30;  // address space; 0 for none (sanitizer builds reserve terabytes)
};

struct ReplayOutcome {
    // false: the replay could not be started at all, so the race says nothing yet and goes back to the queue.
    bool ran = false;
    Verdict verdict;
    double cpuSeconds = 0;  // what the child used
    std::string why;        // when it did not run
};

ReplayOutcome replayInChild(const std::string& journalPath, const ReplayLimits& limits);

// Reads the replay's one line of JSON into a verdict: verified only for a won race whose record was saved.
Verdict readVerdict(const std::string& line);
