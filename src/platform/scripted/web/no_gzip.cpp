// A journal played in the page (a watched race, the tests' replays) is not the player's run: it is never
// sent, so nothing of it is compressed.
#include "platform/gzip_file.h"

bool gzipFile(const std::string&, uint64_t, std::string* out, std::string* why) {
    out->clear();
    *why = "a played journal is not sent";
    return false;
}
