// Helpers for the fuzz targets: a check libFuzzer records, a scratch file for path-taking readers.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// An invariant the reader must keep; a broken one aborts, so libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition)                                                            \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

// One scratch file per process (in memory where the system offers it), rewritten for every input.
inline const char* scratchPath() {
    static const std::string path = [] {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(dir) + "/zarvola-fuzz-" + std::to_string(getpid()) + ".bin";
    }();
    return path.c_str();
}

// Replaces the scratch file's contents with `size` bytes and returns its path.
inline const char* writeScratch(const uint8_t* data, size_t size) {
    const char* path = scratchPath();
    FILE* file = std::fopen(path, "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, file) == size);
    FUZZ_CHECK(std::fclose(file) == 0);
    return path;
}

// Removes the scratch file when the fuzzer exits, so runs leave nothing behind.
inline void removeScratchAtExit() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    std::atexit([] { std::remove(scratchPath()); });
}

inline uint32_t readU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t readI32(const uint8_t* p) {
    return int32_t(readU32(p));
}
