// The high-score record: its 36-byte file, read once and replaced atomically, and its menu panel.
#include "screens/high_score.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/whole_file.h"
#include "screens/buttons.h"

HighScoreRecord highScore;

namespace {

void putInt32(uint8_t* at, int32_t value) {
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

void encodeRecord(const HighScoreRecord& record, uint8_t bytes[HIGH_SCORE_FILE_SIZE]) {
    std::memcpy(bytes, record.playerName, PLAYER_NAME_SIZE);
    putInt32(bytes + 28, record.checkPoints);
    putInt32(bytes + 32, record.cash);
}

void decodeRecord(const uint8_t bytes[HIGH_SCORE_FILE_SIZE], HighScoreRecord& record) {
    std::memcpy(record.playerName, bytes, PLAYER_NAME_SIZE);
    record.checkPoints = readLeInt32(bytes + 28);
    record.cash = readLeInt32(bytes + 32);
}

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
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

}  // namespace

void readHighScore(const char* path) {
    std::vector<uint8_t> file;
    if (readWholeFile(path, &file) != WHOLE_FILE_OK) return;
    // The file's bytes land over the front of the record as it is; the rest keeps its value.
    uint8_t bytes[HIGH_SCORE_FILE_SIZE];
    encodeRecord(highScore, bytes);
    std::memcpy(bytes, file.data(), std::min(file.size(), sizeof bytes));
    decodeRecord(bytes, highScore);
}

void copyNameIntoRecord(const char* name) {
    size_t length = std::strlen(name);
    if (length > size_t(PLAYER_NAME_SIZE) - 1) length = size_t(PLAYER_NAME_SIZE) - 1;
    std::memcpy(highScore.playerName, name, length);
    highScore.playerName[length] = 0;
}

bool writeHighScore(const char* path) {
    // Cutting the old file first would lose the record to a crash or a full disk before the new
    // bytes are in, so they are written beside it and take its name only once they are safe.
    const std::string temporary = std::string(path) + ".new";
    // The record keeps the permissions it was given; a first one is readable by everyone.
    mode_t mode = 0644;
    struct stat old;
    if (stat(path, &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
    // What lies at the temporary name (a crash's leftover, or a link planted to have the record written
    // elsewhere) goes; the new file is then made by this call or not at all, never opened through a link.
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return false;
    uint8_t bytes[HIGH_SCORE_FILE_SIZE];
    encodeRecord(highScore, bytes);
    bool written = fchmod(fd, mode) == 0;  // exactly the old mode, whatever the umask
    written = written && writeAll(fd, bytes, sizeof bytes);
    written = written && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return syncFolderOf(path);
}

void drawHighScorePanel(float x, float y) {
    // Formatted first, then printed literally: a percent sign in the name is just a character.
    char line[128];
    printLine(x, y, NORMAL_TEXT, "Zarvola High Score:");
    std::snprintf(line, sizeof line, "Player name: %.*s", PLAYER_NAME_SIZE, highScore.playerName);
    printLine(x, y + 100.0f, NORMAL_TEXT, line);
    std::snprintf(line, sizeof line, "Check Point : %d   Cash :  %d", highScore.checkPoints, highScore.cash);
    printLine(x, y + 130.0f, NORMAL_TEXT, line);
}
