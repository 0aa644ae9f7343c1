// The player's files in a browser: a folder the page keeps in IndexedDB (mounted at /save by the page
// before the game starts), written whole and then handed to the browser's store.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/user_files.h"

namespace {
constexpr int MAX_LINKS = 40;

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The record's name in the asset folder is a link into the kept folder (the page makes it): the new
// bytes go where the link points, so they are kept too.
std::string followLinks(std::string path) {
    for (int hops = 0; hops < MAX_LINKS; ++hops) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        char target[4096];
        const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0) return "";
        target[n] = 0;
        path = target[0] == '/' ? std::string(target) : folderOf(path) + "/" + target;
    }
    return "";
}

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
