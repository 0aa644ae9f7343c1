// Placeholder high-score file until the screens land.
#include "screens/high_score.h"

HighScoreRecord highScore;

void readHighScore(const char*) {}
bool writeHighScore(const char*) { return true; }
