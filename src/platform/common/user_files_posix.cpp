// The player's files on a POSIX system: the XDG settings folder and a replace that survives a power cut.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/common/posix_links.h"
#include "platform/user_files.h"

namespace {

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Makes the rename itself last through a power cut: the folder's entry is what changed.
bool syncFolderOf(const std::string& path) {
    const int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// An absolute path from the environment, or null: a relative one would put the player's files
// wherever the game happens to be started.
const char* absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : nullptr;
}

}  // namespace

std::string userSettingsPath() {
    if (const char* config = absoluteVariable("XDG_CONFIG_HOME"))
        return std::string(config) + "/zarvola/settings.ini";
    if (const char* home = absoluteVariable("HOME"))
        return std::string(home) + "/.config/zarvola/settings.ini";
    return "";
}

bool makeFoldersFor(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool replaceFile(const std::string& linkOrPath, const void* data, size_t size) {
    const std::string path = followLinks(linkOrPath);
    if (path.empty()) return false;
    mode_t mode = 0644;
    struct stat old;
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
    // A name of its own for each save, made by this call or not at all (never opened through a link):
    // two games saving at once each write a whole file, and the last rename wins.
    std::string temporary = path + ".new-XXXXXX";
    const int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) return false;
    bool written = fchmod(fd, mode) == 0;  // exactly the old mode, whatever the umask
    written = written && writeAll(fd, static_cast<const uint8_t*>(data), size);
    written = written && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return syncFolderOf(path);
}
