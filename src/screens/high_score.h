// The one stored high-score record, doku/skor.ytl.
#pragma once

#include <cstdint>

struct HighScoreRecord {
    char playerName[28];
    int32_t values[2];
};

// Zero at load, filled from the file at start-up, replaced by every won race.
extern HighScoreRecord highScore;

void readHighScore(const char* path);
bool writeHighScore(const char* path);
