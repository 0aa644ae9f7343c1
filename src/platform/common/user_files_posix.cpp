// The player's files on a POSIX system: the XDG settings folder and a replace that survives a power cut.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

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

// The part of replaceFile's temporary names that follows the file's own name (mkostemp's six letters).
constexpr const char TEMPORARY_SUFFIX[] = ".new-";
constexpr size_t TEMPORARY_LETTERS = 6;
constexpr time_t STALE_AFTER_SECONDS = 60;  // a save takes far less; an older one was stopped

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string failure(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

}  // namespace

std::string userSettingsPath() {
    if (const char* config = absoluteVariable("XDG_CONFIG_HOME"))
        return std::string(config) + "/zarvola/settings.ini";
    if (const char* home = absoluteVariable("HOME"))
        return std::string(home) + "/.config/zarvola/settings.ini";
    return "";
}

std::string userDataFolder() {
    if (const char* data = absoluteVariable("XDG_DATA_HOME")) return std::string(data) + "/zarvola";
    if (const char* home = absoluteVariable("HOME")) return std::string(home) + "/.local/share/zarvola";
    return "";
}

std::string whyNoSettingsPath() {
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        if (value && value[0] && value[0] != '/')
            return std::string(name) + " is a relative path (" + value + ")";
    }
    return "neither HOME nor XDG_CONFIG_HOME names a folder";
}

bool makeFoldersFor(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool replaceFile(const std::string& linkOrPath, const void* data, size_t size, std::string* why) {
    std::string unused;
    if (!why) why = &unused;
    const std::string path = followLinks(linkOrPath);
    if (path.empty()) {
        *why = "its links go round in a loop";
        return false;
    }
    // Renaming over a FIFO or a device would put a file in its place (as root, /dev/null's own), and a
    // link is how a player sends a file there; such a name is not ours to replace.
    mode_t mode = 0644;
    struct stat old;
    if (lstat(path.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            *why = path + " is not a regular file";
            return false;
        }
        mode = old.st_mode & 07777;
    } else if (errno != ENOENT || !isFolder(folderOf(path))) {
        *why = "the folder of " + path + " is not there";
        return false;
    }
    // A name of its own for each save, made by this call or not at all (never opened through a link):
    // two games saving at once each write a whole file, and the last rename wins.
    std::string temporary = path + TEMPORARY_SUFFIX + std::string(TEMPORARY_LETTERS, 'X');
    const int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) {
        *why = failure("making a file beside it");
        return false;
    }
    // Exactly the old mode, whatever the umask. Under a file-size limit the write fails with EFBIG (the
    // game ignores SIGXFSZ) and takes the same way out as a full disk.
    bool written = fchmod(fd, mode) == 0;
    written = written && writeAll(fd, static_cast<const uint8_t*>(data), size);
    written = written && fsync(fd) == 0;
    if (!written) *why = failure("writing");
    if (close(fd) != 0 && written) {
        *why = failure("writing");
        written = false;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        *why = failure("renaming");
        written = false;
    }
    if (!written) {
        unlink(temporary.c_str());
        return false;
    }
    if (syncFolderOf(path)) return true;
    *why = failure("putting the folder on disk");
    return false;
}

void removeStaleTemporaries(const std::string& linkOrPath) {
    const std::string path = followLinks(linkOrPath);
    if (path.empty()) return;
    const std::string folder = folderOf(path);
    const std::string prefix = path.substr(path.rfind('/') + 1) + TEMPORARY_SUFFIX;
    DIR* entries = opendir(folder.c_str());
    if (!entries) return;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + TEMPORARY_LETTERS || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string file = folder + "/" + name;
        struct stat info;
        if (lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            now - info.st_mtime > STALE_AFTER_SECONDS)
            unlink(file.c_str());
    }
    closedir(entries);
}
