// The high-score record: its 36-byte file, read once and replaced atomically, and its menu panel.
#include "screens/high_score.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "screens/buttons.h"

HighScoreRecord highScore;

namespace {

void putInt32(uint8_t* at, int32_t value) {
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

int32_t getInt32(const uint8_t* at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(at[i]) << (8 * i);
    return int32_t(v);
}

void encodeRecord(const HighScoreRecord& record, uint8_t bytes[HIGH_SCORE_FILE_SIZE]) {
    std::memcpy(bytes, record.playerName, PLAYER_NAME_SIZE);
    putInt32(bytes + 28, record.checkPoints);
    putInt32(bytes + 32, record.cash);
}

// Puts the file's bytes on the disk before it is renamed over the old record.
bool syncToDisk(FILE* file) {
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

void decodeRecord(const uint8_t bytes[HIGH_SCORE_FILE_SIZE], HighScoreRecord& record) {
    std::memcpy(record.playerName, bytes, PLAYER_NAME_SIZE);
    record.checkPoints = getInt32(bytes + 28);
    record.cash = getInt32(bytes + 32);
}

}  // namespace

void readHighScore(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return;
    // The file's bytes land over the front of the record as it is; the rest keeps its value.
    uint8_t bytes[HIGH_SCORE_FILE_SIZE];
    encodeRecord(highScore, bytes);
    std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    decodeRecord(bytes, highScore);
}

bool writeHighScore(const char* path) {
    // Cutting the old file first would lose the record to a crash or a full disk before the new
    // bytes are in, so they are written beside it and take its name only once they are safe.
    const std::string temporary = std::string(path) + ".new";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    uint8_t bytes[HIGH_SCORE_FILE_SIZE];
    encodeRecord(highScore, bytes);
    bool written = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    written = std::fflush(file) == 0 && written;
    written = syncToDisk(file) && written;
    written = std::fclose(file) == 0 && written;
    // The filesystem library's rename replaces an existing file on every system (C's rename does
    // not on Windows).
    std::error_code error;
    if (written) std::filesystem::rename(temporary, path, error);
    if (!written || error) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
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
