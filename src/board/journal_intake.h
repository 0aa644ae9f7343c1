// What the board does with a sent body before it stores a race: inflates a gzip body within a cap,
// checks that it is a journal the game writes within the frame cap, and names it by its content hash.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct IntakeLimits {
    size_t maxJournalBytes = size_t(128) << 20;  // inflated
    uint32_t maxFrames = 200000;
};

struct Intake {
    bool ok = false;
    int status = 0;      // the HTTP status of a refusal
    std::string reason;  // for a person
    std::string journal;
    std::string hash;  // hex SHA-256 of the journal
};

// Appends `input`'s gzip (or zlib) stream, inflated, to `out`; stops with false as soon as `out` would pass
// `cap` bytes (`*overCap` set) or the stream is damaged or cut short.
bool inflateCapped(const std::string& input, size_t cap, std::string* out, bool* overCap);

// Takes a body whose HTTP content coding is already undone; a body that is itself a gzip file (sent as
// application/gzip) is inflated here.
Intake takeJournal(std::string body, const IntakeLimits& limits);

std::string sha256Hex(const std::string& bytes);

// `bytes` as one gzip stream at zlib's `level`: how the board keeps journals, and how senders send them.
std::string gzipBytes(const std::string& bytes, int level = Z_DEFAULT_COMPRESSION);
