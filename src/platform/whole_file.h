// Reading a whole file into memory, refusing what is not a plain file of a sane size; and the
// little-endian numbers the game's file formats are made of.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Largest file any reader takes: far above every asset, far below what would hurt to hold.
constexpr uint64_t WHOLE_FILE_MAX_BYTES = uint64_t(64) << 20;

enum WholeFileResult {
    WHOLE_FILE_OK,
    WHOLE_FILE_UNREADABLE,     // missing, not a regular file (a folder, a FIFO, a device), or a read error
    WHOLE_FILE_TOO_LARGE,      // more than WHOLE_FILE_MAX_BYTES
    WHOLE_FILE_OUT_OF_MEMORY,  // the bytes could not be held
};

// Reads every byte of `path` into `bytes` (left empty on failure). Never blocks on a FIFO or a device
// and never allocates more than the cap; throws nothing.
WholeFileResult readWholeFile(const char* path, std::vector<uint8_t>* bytes);
// Opens `path` for reading only if it is a regular file within the cap, without blocking on anything
// else; for readers that stream a file instead of holding it. The descriptor (close it), or -1 with
// `why` set.
int openRegularFile(const char* path, WholeFileResult* why);

inline uint16_t readLe16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
inline uint32_t readLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t readLeInt32(const uint8_t* p) {
    const uint32_t bits = readLe32(p);
    int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
inline float readLeFloat(const uint8_t* p) {
    const uint32_t bits = readLe32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
