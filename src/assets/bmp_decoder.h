// The BMP (DIB) decoder: any Windows bitmap the game may ship, always delivered as 24-bit RGB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A decoded picture: red, green, blue bytes, rows tightly packed, bottom row first.
struct ImageRecord {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // width * height * 3 bytes
};

enum BmpResult {
    BMP_OK,
    BMP_OPEN_FAILED,       // missing, not a regular file, larger than the readers' cap, or unreadable
    BMP_UNKNOWN_FORMAT,    // no 12- or 40-byte information header
    BMP_CONVERSION_ERROR,  // anything in the headers or the data that does not make a picture
    BMP_OUT_OF_MEMORY,
};

// Largest picture accepted, so that a few damaged header bytes cannot ask for gigabytes.
constexpr int64_t BMP_MAX_PIXELS = int64_t(1) << 24;

// Decodes a BMP held in memory, with or without its 14-byte file header. Reads nothing outside
// `data`; on failure `image` is left empty.
BmpResult decodeBmp(const uint8_t* data, size_t size, ImageRecord* image);

// Reads and decodes `path`. A failure shows its one message box (caption "Error") and returns false.
bool loadBmpImage(const char* path, ImageRecord* image);
