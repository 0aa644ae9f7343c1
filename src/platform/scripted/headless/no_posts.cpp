// A replay checked with no display sends nothing anywhere: the journal it plays is not the player's.
#include "platform/http_post.h"

bool platformPostInBackground(const std::string&, std::string, const std::string&,
                              std::function<void(const PostAnswer&)>) {
    return false;
}

bool platformPostsFinished(uint32_t) {
    return true;
}
