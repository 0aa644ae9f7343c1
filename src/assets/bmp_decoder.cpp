// Decoding BMP files of every bit depth, RLE and bit-field form into 24-bit RGB, bottom row first.
#include "assets/bmp_decoder.h"

#include <new>
#include <string>

#include "platform/platform.h"
#include "platform/whole_file.h"

namespace {

// Values of the info header's compression word; readHeader rejects any other value and any pairing
// with a bit depth that its `fits` test does not list.
constexpr uint32_t COMPRESSION_NONE = 0;
constexpr uint32_t COMPRESSION_RLE8 = 1;
constexpr uint32_t COMPRESSION_RLE4 = 2;
constexpr uint32_t COMPRESSION_BITFIELDS = 3;
// The optional file header is 14 bytes long; the information header follows it, and that header's
// first word (12 or 40) selects the core or the info layout.
constexpr size_t FILE_HEADER_SIZE = 14;
constexpr uint32_t CORE_HEADER_SIZE = 12;
constexpr uint32_t INFO_HEADER_SIZE = 40;

struct Bytes {
    const uint8_t* data;
    size_t size;

    // Tests offset <= size before it subtracts, so the test cannot wrap the way offset + count
    // could: with size 100, offset 98 and count 4, 4 > 2 gives false.
    bool has(uint64_t offset, uint64_t count) const { return offset <= size && count <= size - offset; }
    // No bounds check here; every caller first proves the bytes present with has().
    uint16_t u16(size_t at) const { return readLe16(data + at); }
    uint32_t u32(size_t at) const { return readLe32(data + at); }
};

// One colour channel of a 16- or 32-bit pixel, widened to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t maximum = 0;  // the largest value the masked bits hold

    // shift counts the mask's zero low bits and maximum is the mask moved down by them: 0x03E0
    // gives shift 5 and maximum 31. A zero mask keeps maximum 0, so of() returns 0 for that
    // channel.
    explicit Channel(uint32_t m) : mask(m) {
        if (!mask) return;
        while (!((mask >> shift) & 1)) ++shift;
        maximum = mask >> shift;
    }
    uint8_t of(uint32_t pixel) const {
        if (!maximum) return 0;
        uint64_t value = (pixel & mask) >> shift;
        if (value > maximum) value = maximum;  // bits of a non-contiguous mask
        // Scales 0..maximum to 0..255, rounding to the nearest value: 16 of 31 gives (4080 + 15) /
        // 31 = 132.
        return uint8_t((value * 255 + maximum / 2) / maximum);
    }
};

// After a successful readHeader, width and height are positive and topDown holds the sign of the
// stored height. The 64-bit sizes keep width * height from overflowing.
struct Header {
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    int bits = 0;
    uint32_t compression = COMPRESSION_NONE;
    uint32_t masks[3] = {};        // red, green, blue
    uint8_t palette[256][3] = {};  // red, green, blue; indexes past the file's palette stay black
    size_t pixelOffset = 0;
};

// Returns BMP_UNKNOWN_FORMAT only when the size word is missing or is neither 12 nor 40; every
// later check returns BMP_CONVERSION_ERROR. The file header is detected only by its "BM" mark.
BmpResult readHeader(const Bytes& in, Header* h) {
    bool fileHeader = in.size >= 2 && in.data[0] == 'B' && in.data[1] == 'M';
    size_t base = fileHeader ? FILE_HEADER_SIZE : 0;
    if (!in.has(base, 4)) return BMP_UNKNOWN_FORMAT;
    uint32_t infoSize = in.u32(base);
    if (infoSize != CORE_HEADER_SIZE && infoSize != INFO_HEADER_SIZE) return BMP_UNKNOWN_FORMAT;
    if (!in.has(base, infoSize)) return BMP_CONVERSION_ERROR;

    uint64_t paletteCount = 0;
    size_t paletteEntrySize;
    size_t paletteOffset = base + infoSize;
    // The core header has unsigned 16-bit sizes and no compression or row order field, so its
    // pictures are never top-down. Its palette entries are 3 bytes and always number 2^bits.
    if (infoSize == CORE_HEADER_SIZE) {
        h->width = in.u16(base + 4);
        h->height = in.u16(base + 6);
        h->bits = in.u16(base + 10);
        if (h->bits != 1 && h->bits != 4 && h->bits != 8 && h->bits != 24) return BMP_CONVERSION_ERROR;
        paletteEntrySize = 3;
        if (h->bits <= 8) paletteCount = uint64_t(1) << h->bits;
    } else {
        // The int32 cast gives the height its sign; a negative height marks rows stored top-down.
        h->width = int32_t(in.u32(base + 4));
        h->height = int32_t(in.u32(base + 8));
        h->bits = in.u16(base + 14);
        h->compression = in.u32(base + 16);
        // For indexed pictures, 0 here means the full 2^bits palette.
        uint32_t coloursUsed = in.u32(base + 32);
        paletteEntrySize = 4;
        switch (h->bits) {
            case 1:
            case 4:
            case 8:
            case 16:
            case 24:
            case 32:
                break;
            default:
                return BMP_CONVERSION_ERROR;
        }
        bool fits = h->compression == COMPRESSION_NONE ||
                    (h->compression == COMPRESSION_RLE8 && h->bits == 8) ||
                    (h->compression == COMPRESSION_RLE4 && h->bits == 4) ||
                    (h->compression == COMPRESSION_BITFIELDS && (h->bits == 16 || h->bits == 32));
        if (!fits) return BMP_CONVERSION_ERROR;
        if (h->height < 0) {
            if (h->compression == COMPRESSION_RLE8 || h->compression == COMPRESSION_RLE4)
                return BMP_CONVERSION_ERROR;
            h->topDown = true;
            h->height = -h->height;
        }
        if (h->bits <= 8) {
            paletteCount = coloursUsed ? coloursUsed : uint64_t(1) << h->bits;
            // Keeps the palette copy inside the 256-row table: an 8-bit picture that claims 300
            // colours is refused.
            if (paletteCount > (uint64_t(1) << h->bits)) return BMP_CONVERSION_ERROR;
        } else {
            paletteCount = coloursUsed;  // an optional palette that true-colour pictures skip
        }
        // Bit-field masks are three words right after the 40-byte header, so the palette and the
        // pixel data both start 12 bytes later.
        if (h->compression == COMPRESSION_BITFIELDS) {
            if (!in.has(paletteOffset, 12)) return BMP_CONVERSION_ERROR;
            for (int i = 0; i < 3; ++i) h->masks[i] = in.u32(paletteOffset + 4 * i);
            paletteOffset += 12;
        } else if (h->bits == 16) {
            // Without bit fields, 16-bit pixels are taken as 5-5-5 and 32-bit pixels as 8-8-8.
            h->masks[0] = 0x7C00, h->masks[1] = 0x03E0, h->masks[2] = 0x001F;
        } else if (h->bits == 32) {
            h->masks[0] = 0xFF0000, h->masks[1] = 0x00FF00, h->masks[2] = 0x0000FF;
        }
    }
    // A core header can give 65535 by 65535, which the BMP_MAX_PIXELS cap refuses; each size is at
    // most 2^31, so the 64-bit product cannot overflow.
    if (h->width <= 0 || h->height <= 0 || h->width * h->height > BMP_MAX_PIXELS) return BMP_CONVERSION_ERROR;

    uint64_t paletteBytes = paletteCount * paletteEntrySize;
    // Palette entries are stored blue, green, red and are swapped to RGB here. For true-colour
    // pictures, paletteBytes only moves the pixel start when the file header is absent.
    if (h->bits <= 8) {
        if (!in.has(paletteOffset, paletteBytes)) return BMP_CONVERSION_ERROR;
        for (uint64_t i = 0; i < paletteCount; ++i) {
            const uint8_t* entry = in.data + paletteOffset + i * paletteEntrySize;
            h->palette[i][0] = entry[2], h->palette[i][1] = entry[1], h->palette[i][2] = entry[0];
        }
    }
    // With a file header, the pixel data starts at the offset in its word at byte 10. Without one,
    // it follows the palette directly.
    uint64_t pixelOffset = fileHeader ? in.u32(10) : paletteOffset + paletteBytes;
    if (fileHeader && pixelOffset < base + infoSize) return BMP_CONVERSION_ERROR;
    // Guarantees that size - pixelOffset in decodeBmp cannot wrap.
    if (pixelOffset > in.size) return BMP_CONVERSION_ERROR;
    h->pixelOffset = size_t(pixelOffset);
    return BMP_OK;
}

void decodeRow(const Header& h, const uint8_t* row, uint8_t* out) {
    Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
    for (int64_t x = 0; x < h.width; ++x, out += 3) {
        if (h.bits <= 8) {
            // Indexed pixels are packed with the most significant bits first. For 4 bits at x = 3,
            // the bit offset is 12, the byte is 1 and the shift is 8 - 4 - 4 = 0: the low nibble.
            // The index is below 2^bits, so it stays inside the palette.
            int64_t bit = x * h.bits;
            int index = (row[bit / 8] >> (8 - h.bits - bit % 8)) & ((1 << h.bits) - 1);
            out[0] = h.palette[index][0], out[1] = h.palette[index][1], out[2] = h.palette[index][2];
        } else if (h.bits == 24) {
            const uint8_t* p = row + x * 3;
            out[0] = p[2], out[1] = p[1], out[2] = p[0];
        } else {
            // A 16- or 32-bit pixel is read little-endian, and each channel is then cut out by its
            // mask.
            const uint8_t* p = row + x * (h.bits / 8);
            uint32_t pixel = h.bits == 16 ? readLe16(p) : readLe32(p);
            out[0] = red.of(pixel), out[1] = green.of(pixel), out[2] = blue.of(pixel);
        }
    }
}

// Runs of RLE8 or RLE4 into the picture, bottom row first. Pixels past a row's end are dropped and
// pixels the stream skips stay black. False when the data ends before an end-of-picture mark.
bool decodeRle(const Header& h, const uint8_t* s, size_t n, uint8_t* pixels) {
    int64_t x = 0, y = 0;
    size_t p = 0;
    // Writes only inside the picture, but x always advances; pixels past the row's end are counted
    // and then dropped.
    auto put = [&](int index) {
        if (x < h.width && y < h.height) {
            uint8_t* out = pixels + (y * h.width + x) * 3;
            out[0] = h.palette[index][0], out[1] = h.palette[index][1], out[2] = h.palette[index][2];
        }
        ++x;
    };
    // Even positions take the high nibble and odd positions the low one.
    auto nibble = [](uint8_t byte, int i) { return i % 2 == 0 ? byte >> 4 : byte & 0x0F; };
    while (y < h.height) {
        // Every command is two bytes. p never passes n, so n - p cannot wrap.
        if (n - p < 2) return false;
        uint8_t count = s[p], value = s[p + 1];
        p += 2;
        // An encoded run repeats the value count times, or alternates its nibbles in RLE4: count 5
        // with 0x12 gives indexes 1, 2, 1, 2, 1.
        if (count > 0) {
            for (int i = 0; i < count; ++i) put(h.bits == 8 ? value : nibble(value, i));
        } else if (value == 0) {
            x = 0, ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (n - p < 2) return false;
            // A delta moves right by the first byte and away from the bottom row by the second.
            // The pixels it skips keep the zeros that decodeBmp filled in.
            x += s[p], y += s[p + 1];
            p += 2;
        } else {
            // Absolute mode holds `value` literal pixels. RLE4 packs two to a byte, so 5 pixels
            // take 3 bytes.
            size_t bytes = h.bits == 8 ? value : (value + 1) / 2;
            if (n - p < bytes) return false;
            for (int i = 0; i < value; ++i) put(h.bits == 8 ? s[p + i] : nibble(s[p + i / 2], i));
            p += bytes + (bytes % 2 == 1 && p + bytes < n ? 1 : 0);  // runs are padded to whole words
        }
    }
    // Filling every row without an end-of-picture mark also counts as success.
    return true;
}

// loadBmpImage builds its own text for BMP_OPEN_FAILED and never passes BMP_OK; the default case
// covers conversion errors.
const char* messageFor(BmpResult result) {
    switch (result) {
        case BMP_UNKNOWN_FORMAT:
            return "Unknown DIB file format.";
        case BMP_OUT_OF_MEMORY:
            return "Out of memory.";
        default:
            return "Image file conversion error.";
    }
}

}  // namespace

// The image is reset first and filled only at the end, so every failure returns it empty.
BmpResult decodeBmp(const uint8_t* data, size_t size, ImageRecord* image) {
    *image = ImageRecord();
    Bytes in = {data, size};
    Header h;
    BmpResult result = readHeader(in, &h);
    if (result != BMP_OK) return result;

    std::vector<uint8_t> pixels;
    try {
        // Zero-filled, so RLE pixels that are skipped stay black. A failed allocation of up to
        // 2^24 * 3 bytes becomes BMP_OUT_OF_MEMORY.
        pixels.assign(size_t(h.width * h.height * 3), 0);
    } catch (const std::bad_alloc&) {
        return BMP_OUT_OF_MEMORY;
    }
    const uint8_t* stream = data + h.pixelOffset;
    size_t available = size - h.pixelOffset;
    if (h.compression == COMPRESSION_RLE8 || h.compression == COMPRESSION_RLE4) {
        if (!decodeRle(h, stream, available, pixels.data())) return BMP_CONVERSION_ERROR;
    } else {
        // Rows are padded to whole 4-byte words. Width 3 at 24 bits is 72 bits, which is 3 words
        // or 12 bytes: 9 bytes of pixels and 3 of padding.
        uint64_t stride = uint64_t((h.width * h.bits + 31) / 32) * 4;
        // Every row is checked to be present before any row is decoded, so decodeRow never reads
        // outside `data`.
        if (stride * uint64_t(h.height) > available) return BMP_CONVERSION_ERROR;
        for (int64_t row = 0; row < h.height; ++row) {
            // Stored bottom-up rows keep their order and top-down rows are reversed, so the output
            // always starts with the bottom row.
            int64_t outRow = h.topDown ? h.height - 1 - row : row;
            decodeRow(h, stream + row * stride, pixels.data() + outRow * h.width * 3);
        }
    }
    image->width = int32_t(h.width);
    image->height = int32_t(h.height);
    image->pixels = std::move(pixels);
    return BMP_OK;
}

bool loadBmpImage(const char* path, ImageRecord* image) {
    *image = ImageRecord();
    std::vector<uint8_t> bytes;
    BmpResult result = BMP_OPEN_FAILED;
    // An unreadable or too-large file leaves BMP_OPEN_FAILED in place.
    switch (readWholeFile(path, &bytes)) {
        case WHOLE_FILE_OK:
            result = decodeBmp(bytes.data(), bytes.size(), image);
            break;
        case WHOLE_FILE_OUT_OF_MEMORY:
            result = BMP_OUT_OF_MEMORY;
            break;
        case WHOLE_FILE_UNREADABLE:
        case WHOLE_FILE_TOO_LARGE:
            break;
    }
    if (result == BMP_OK) return true;
    // Every box names the file, so that the player knows which one to put right.
    std::string text = result == BMP_OPEN_FAILED ? "Failed to open DIB file " + std::string(path) + ".\n"
                                                 : messageFor(result) + std::string("\n") + path;
    platformMessageBox(true, "Error", text.c_str(), MESSAGE_ICON_WARNING, MESSAGE_BUTTONS_OK);
    return false;
}
