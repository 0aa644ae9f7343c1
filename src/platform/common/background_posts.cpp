// The sends' threads, counted so that the game can wait for them briefly as it quits. What they share
// lives on the heap and is never freed: a send still under way when the game exits must not find it
// destroyed.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/common/system_post.h"

namespace {
struct Sends {
    std::mutex lock;
    std::condition_variable ended;
    int running = 0;
};
Sends& sends() {
    static Sends* shared = new Sends();
    return *shared;
}
}  // namespace

bool platformPostInBackground(const std::string& url, std::string body, const std::string& contentEncoding,
                              std::function<void(const PostAnswer&)> done) {
    Sends& s = sends();
    {
        std::lock_guard<std::mutex> hold(s.lock);
        ++s.running;
    }
    try {
        std::thread([url, body = std::move(body), contentEncoding, done = std::move(done)]() {
            const PostAnswer answer = systemPost(url, body, contentEncoding);
            if (done) done(answer);
            Sends& s = sends();
            std::lock_guard<std::mutex> hold(s.lock);
            --s.running;
            s.ended.notify_all();
        }).detach();
    } catch (...) {
        std::lock_guard<std::mutex> hold(s.lock);
        --s.running;
        return false;
    }
    return true;
}

bool platformPostsFinished(uint32_t ms) {
    Sends& s = sends();
    std::unique_lock<std::mutex> hold(s.lock);
    return s.ended.wait_for(hold, std::chrono::milliseconds(ms), [&] { return s.running == 0; });
}
