// How many races one address may send in a minute.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

class SubmissionLimit {
public:
    explicit SubmissionLimit(int perMinute) : perMinute(perMinute) {}
    // Counts a submission at `nowMs`; false when the address has used up its minute.
    bool allow(const std::string& address, int64_t nowMs);

private:
    int perMinute;
    std::mutex lock;
    std::map<std::string, std::deque<int64_t>> sent;  // each address's submissions of the last minute
    int64_t sweptAtMs = 0;
};
