// The player's files in a browser: a folder the page keeps in IndexedDB (mounted at /save by the page
// before the game starts), written whole and then handed to the browser's store.
#include <emscripten.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/common/posix_links.h"
#include "platform/user_files.h"

namespace {
// The browser's store is written behind the game's back; the page batches requests that come close.
EM_JS(void, pagePersist, (), {
    if (Module.zarvolaPersist) Module.zarvolaPersist();
});
}  // namespace

std::string userSettingsPath() {
    return "/save/settings.ini";
}

bool makeFoldersFor(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool replaceFile(const std::string& linkOrPath, const void* data, size_t size) {
    // The record's name in the asset folder is a link into the kept folder (the page makes it): the new
    // bytes go where the link points, so they are kept too.
    const std::string path = followLinks(linkOrPath);
    if (path.empty()) return false;
    // Written beside it and renamed, so a page closed mid-write leaves the old file or the new one.
    const std::string temporary = path + ".new";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    bool written = size == 0 || std::fwrite(data, size, 1, f) == 1;
    written = std::fclose(f) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    pagePersist();
    return true;
}
