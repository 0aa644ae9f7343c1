// The page sends a won race to a board by itself, from its own script: the game in it sends nothing, and
// keeps no outbox.
#include "platform/gzip_file.h"
#include "platform/http_post.h"
#include "platform/user_files.h"

bool platformPostInBackground(const std::string&, std::string, const std::string&,
                              std::function<void(const PostAnswer&)>) {
    return false;
}

bool platformPostsFinished(uint32_t) {
    return true;
}

bool gzipFile(const std::string&, uint64_t, std::string* out, std::string* why) {
    out->clear();
    *why = "the page compresses nothing";
    return false;
}

std::string userDataFolder() {
    return "";
}
