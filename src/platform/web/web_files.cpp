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

std::string whyNoSettingsPath() {
    return "the page keeps no folder";
}

bool replaceFile(const std::string& linkOrPath, const void* data, size_t size, std::string* why) {
    std::string unused;
    if (!why) why = &unused;
    // The record's name in the asset folder is a link into the kept folder (the page makes it): the new
    // bytes go where the link points, so they are kept too.
    const std::string path = followLinks(linkOrPath);
    if (path.empty()) {
        *why = "its links go round in a loop";
        return false;
    }
    // Only a regular file is replaced, or a missing one in a folder that is there.
    struct stat old;
    if (lstat(path.c_str(), &old) == 0 ? !S_ISREG(old.st_mode)
                                       : stat(folderOf(path).c_str(), &old) != 0 || !S_ISDIR(old.st_mode)) {
        *why = path + " is not a regular file in a folder that is there";
        return false;
    }
    // Written beside it and renamed, so a page closed mid-write leaves the old file or the new one.
    const std::string temporary = path + ".new";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) {
        *why = "a file beside it cannot be made";
        return false;
    }
    bool written = size == 0 || std::fwrite(data, size, 1, f) == 1;
    written = std::fclose(f) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        *why = "it could not be written";
        return false;
    }
    pagePersist();
    return true;
}

void removeStaleTemporaries(const std::string& linkOrPath) {
    // One temporary name per file here, and only this page writes it: whatever is there was left by a
    // page closed mid-save.
    const std::string path = followLinks(linkOrPath);
    struct stat info;
    if (!path.empty() && lstat((path + ".new").c_str(), &info) == 0 && S_ISREG(info.st_mode))
        std::remove((path + ".new").c_str());
}
