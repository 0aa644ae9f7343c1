// A sliding minute per address, swept now and then so that addresses gone quiet are forgotten.
#include "board/submission_limit.h"

bool SubmissionLimit::allow(const std::string& address, int64_t nowMs) {
    constexpr int64_t MINUTE_MS = 60000;
    std::lock_guard<std::mutex> hold(lock);
    if (nowMs - sweptAtMs > MINUTE_MS) {
        for (auto it = sent.begin(); it != sent.end();) {
            while (!it->second.empty() && it->second.front() <= nowMs - MINUTE_MS) it->second.pop_front();
            it = it->second.empty() ? sent.erase(it) : std::next(it);
        }
        sweptAtMs = nowMs;
    }
    std::deque<int64_t>& times = sent[address];
    while (!times.empty() && times.front() <= nowMs - MINUTE_MS) times.pop_front();
    if (int(times.size()) >= perMinute) return false;
    times.push_back(nowMs);
    return true;
}
