// A file compressed into gzip's format in memory, read a piece at a time so that the whole of a long
// journal is never held uncompressed.
#pragma once

#include <cstdint>
#include <string>

// Compresses the file at `path` into `out`. False, with `why` set, when it cannot be read, when it holds
// more than `maxBytes` or when compressing fails.
bool gzipFile(const std::string& path, uint64_t maxBytes, std::string* out, std::string* why);
