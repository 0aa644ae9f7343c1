// Following symbolic links by hand, as far as the kernel would.
#include "platform/common/posix_links.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int MAX_LINKS = 40;  // as the kernel's own limit on a chain of links
}  // namespace

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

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
