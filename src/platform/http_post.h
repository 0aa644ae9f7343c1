// Sending bytes to a web server without holding up a frame: each send runs on a thread of its own and
// reports on that thread when it is over. The record board's client is the one user.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct PostAnswer {
    int status = 0;       // the server's HTTP status; 0 when no answer came
    std::string body;     // what it answered, cut to a few kilobytes
    std::string failure;  // with no answer: why (no connection, a timeout, a bad address)
};

// POSTs `body` to `url` (http:// or https://) as application/octet-stream, with the Content-Encoding
// given unless it is empty, on a new thread. `done` runs on that thread once the send is over, and must
// touch nothing the game's frame uses. False, with `done` never called, where this build sends nothing
// (a replay, the browser) or no thread could be started.
bool platformPostInBackground(const std::string& url, std::string body, const std::string& contentEncoding,
                              std::function<void(const PostAnswer&)> done);
// Waits up to `ms` milliseconds for the sends under way (their `done` included) to end; true when none
// is left.
bool platformPostsFinished(uint32_t ms);
