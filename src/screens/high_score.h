// The one stored high-score record, doku/skor.ytl, and the menu panel that shows it.
#pragma once

#include <cstdint>

#include "input/frame_record.h"

constexpr int32_t PLAYER_NAME_SIZE = 28;
constexpr int32_t HIGH_SCORE_FILE_SIZE = 36;
constexpr const char* HIGH_SCORE_PATH = "doku/skor.ytl";
// The notice when a won record could not be stored ("the record could not be saved").
constexpr const char* HIGH_SCORE_NOT_SAVED = "Rekor kaydedilemedi";

// The record as it lies in memory and, little-endian, in its file.
struct HighScoreRecord {
    char playerName[PLAYER_NAME_SIZE];  // as typed (code page 1254), zero-terminated when it is short
    int32_t checkPoints;                // shown as "Check Point"
    int32_t cash;                       // shown as "Cash"
};
static_assert(sizeof(HighScoreRecord) == HIGH_SCORE_FILE_SIZE, "the record is its file");

// Zero at load, filled from the file at start-up, overwritten by every name-entry frame.
extern HighScoreRecord highScore;

// Reads up to 36 bytes of `path` over the front of highScore; a short file fills only the front, a
// missing one (or one the whole-file reader refuses) changes nothing. No message either way.
void readHighScore(const char* path);
// Puts a typed name and its terminator at the front of highScore's name, cut to 27 characters; the
// bytes after the terminator keep what they held.
void copyNameIntoRecord(const char* name);
// Replaces `path` with highScore's 36 bytes, all or nothing: the bytes go to a temporary file of this
// save's own beside it, made afresh with the old file's mode (0644 for a first record), synced, renamed over
// it, and then the folder is synced. False, with the old file untouched, when the new one could not be
// written or renamed; also false when only the last folder sync failed.
bool writeHighScore(const char* path);
// The high-score panel of the menu, left-aligned at x, from y down.
void drawHighScorePanel(const FrameRecord& frame, float x, float y);
