// The high-score record: its 36-byte file, read once and replaced atomically, and its menu panel.
#include "screens/high_score.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/user_files.h"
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
    uint8_t bytes[HIGH_SCORE_FILE_SIZE];
    encodeRecord(highScore, bytes);
    std::string why;
    if (replaceFile(path, bytes, sizeof bytes, &why)) return true;
    std::fprintf(stderr, "zarvola: could not save the record %s: %s\n", path, why.c_str());
    return false;
}

void drawHighScorePanel(const FrameRecord& frame, float x, float y) {
    // Formatted first, then printed literally: a percent sign in the name is just a character.
    char line[128];
    printLine(frame, x, y, NORMAL_TEXT, "Zarvola High Score:");
    std::snprintf(line, sizeof line, "Player name: %.*s", PLAYER_NAME_SIZE, highScore.playerName);
    printLine(frame, x, y + 100.0f, NORMAL_TEXT, line);
    std::snprintf(line, sizeof line, "Check Point : %d   Cash :  %d", highScore.checkPoints, highScore.cash);
    printLine(frame, x, y + 130.0f, NORMAL_TEXT, line);
}
