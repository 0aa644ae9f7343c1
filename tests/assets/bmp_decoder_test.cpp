// The BMP decoder against bitmaps built byte by byte: every depth and header form, and damaged files.
#include "assets/bmp_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "allocation_hooks.h"
#include "guarded_bytes.h"
#include "platform/script.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

// Pure colours only: their channels are 0 or 255, which every depth down to 5-bit channels holds
// exactly.
const Rgb K = {0, 0, 0}, W = {255, 255, 255}, R = {255, 0, 0}, G = {0, 255, 0}, B = {0, 0, 255};

// A picture as palette indexes, top row first, the way one would draw it.
struct Grid {
    int width, height;
    std::vector<int> indexes;
    // Row-major from the top row; `indexes` must hold width * height entries.
    int at(int x, int rowFromTop) const { return indexes[size_t(rowFromTop * width + x)]; }
};

// Five colours, five columns: the width is not a multiple of four, so rows need padding.
const Grid FIVE = {5,
                   3,
                   {2, 3, 4, 1, 0,  //
                    0, 1, 2, 3, 4,  //
                    4, 0, 1, 2, 3}};
// FIVE's indexes 0 to 4 pick these in order, and every row uses all five.
const std::vector<Rgb> FIVE_COLOURS = {K, W, R, G, B};

// Eleven columns of two colours: a 1-bit row crosses a byte boundary and ends mid-byte.
const Grid TWO = {11, 2, {1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1,  //
                          0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 0}};
// Two unlike channel triples, so swapped channels or swapped indexes would show.
const std::vector<Rgb> TWO_COLOURS = {{10, 20, 30}, {200, 100, 50}};

// Decoded pixels are RGB bytes with the bottom row first whatever the file's order: FIVE's output
// begins with its bottom row 4, 0, 1, 2, 3, that is B, K, W, R, G.
std::vector<uint8_t> expectedPixels(const Grid& grid, const std::vector<Rgb>& colours) {
    std::vector<uint8_t> out;
    for (int row = grid.height - 1; row >= 0; --row)
        for (int x = 0; x < grid.width; ++x) {
            const Rgb& c = colours[size_t(grid.at(x, row))];
            out.insert(out.end(), c.begin(), c.end());
        }
    return out;
}

// BMP fields are little-endian: 0x403F goes out as 0x3F, 0x40.
void put16(std::vector<uint8_t>* out, uint32_t v) {
    out->insert(out->end(), {uint8_t(v), uint8_t(v >> 8)});
}
void put32(std::vector<uint8_t>* out, uint32_t v) {
    out->insert(out->end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// Rows in file order (bottom first unless top-down), each padded to four bytes.
template <typename EncodeRow>
std::vector<uint8_t> rows(const Grid& grid, bool topDown, EncodeRow encodeRow) {
    std::vector<uint8_t> out;
    for (int i = 0; i < grid.height; ++i) {
        int rowFromTop = topDown ? i : grid.height - 1 - i;
        std::vector<uint8_t> row = encodeRow(rowFromTop);
        // Rounds each row up to four bytes: an 8-bit FIVE row of 5 bytes becomes 8, a 24-bit one
        // of 15 becomes 16.
        row.resize((row.size() + 3) / 4 * 4, 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> packIndexes(const Grid& grid, int bits, bool topDown = false) {
    return rows(grid, topDown, [&](int rowFromTop) {
        // Bytes per row rounded up: TWO at 1 bit is 11 bits, 2 bytes; FIVE at 4 bits is 20 bits, 3
        // bytes.
        std::vector<uint8_t> row(size_t((grid.width * bits + 7) / 8), 0);
        for (int x = 0; x < grid.width; ++x) {
            int bit = x * bits;
            // The leftmost pixel takes the most significant bits: at 4 bits x 0 shifts by 4 and x
            // 1, at bit 4, shifts by 0 into the low nibble.
            row[size_t(bit / 8)] |= uint8_t(grid.at(x, rowFromTop) << (8 - bits - bit % 8));
        }
        return row;
    });
}

// True-colour rows; `pixel` appends the bytes of one colour.
std::vector<uint8_t> packColours(const Grid& grid, const std::vector<Rgb>& colours, bool topDown,
                                 void (*pixel)(std::vector<uint8_t>*, const Rgb&)) {
    return rows(grid, topDown, [&](int rowFromTop) {
        std::vector<uint8_t> row;
        for (int x = 0; x < grid.width; ++x) pixel(&row, colours[size_t(grid.at(x, rowFromTop))]);
        return row;
    });
}

void bgr(std::vector<uint8_t>* out, const Rgb& c) {
    out->insert(out->end(), {c[2], c[1], c[0]});
}
// The fourth byte is not zero, so the case passes only if the decoder ignores it.
void bgrx(std::vector<uint8_t>* out, const Rgb& c) {
    out->insert(out->end(), {c[2], c[1], c[0], 0x5A});
}
// Red in the low byte; used only with masks that say so.
void rgbx(std::vector<uint8_t>* out, const Rgb& c) {
    out->insert(out->end(), {c[0], c[1], c[2], 0});
}
// Full and empty channels only: 0 and 255 are exact at every channel width.
uint32_t full(uint8_t channel, uint32_t maximum) {
    return channel ? maximum : 0;
}
// Red at bit 10, green at bit 5, blue at bit 0, with the unused top bit set so that it must be
// ignored.
void x555(std::vector<uint8_t>* out, const Rgb& c) {
    put16(out, full(c[0], 31) << 10 | full(c[1], 31) << 5 | full(c[2], 31) | 0x8000);
}
// The 5-6-5 layout is used only with explicit masks (compression 3).
void x565(std::vector<uint8_t>* out, const Rgb& c) {
    put16(out, full(c[0], 31) << 11 | full(c[1], 63) << 5 | full(c[2], 31));
}

// A bitmap file put together field by field.
struct Bmp {
    // When false, the bytes start with the information header and no pixel offset is given.
    bool fileHeader = true;
    // 12 selects the short layout with 16-bit sizes and three-byte palette entries; other values
    // write the 40-byte fields.
    uint32_t headerSize = 40;
    int32_t width = 0, height = 0;
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    std::vector<uint32_t> masks;  // written right after the information header
    std::vector<Rgb> palette;     // four bytes an entry after a 40-byte header, three after a 12-byte one
    std::vector<uint8_t> gap;     // between the palette and the pixels (the file header points past it)
    std::vector<uint8_t> pixels;
    int64_t offsetChange = 0;  // added to the file header's pixel offset
};

// Builds the information header, masks, palette and gap, then prepends the 14-byte file header,
// whose total size and pixel offset count everything before the pixels.
std::vector<uint8_t> bytesOf(const Bmp& b) {
    std::vector<uint8_t> info;
    put32(&info, b.headerSize);
    if (b.headerSize == 12) {
        put16(&info, uint16_t(b.width));
        put16(&info, uint16_t(b.height));
        put16(&info, 1);
        put16(&info, b.bits);
    } else {
        put32(&info, uint32_t(b.width));
        put32(&info, uint32_t(b.height));
        put16(&info, 1);
        put16(&info, b.bits);
        put32(&info, b.compression);
        put32(&info, uint32_t(b.pixels.size()));
        put32(&info, 2835);
        put32(&info, 2835);
        put32(&info, b.coloursUsed);
        put32(&info, 0);
        // Larger headers get only zero padding; the 64, 108 and 124-byte damaged cases show that
        // these sizes are refused.
        if (b.headerSize > 40) info.resize(b.headerSize, 0);  // larger headers: the same fields, padded
    }
    for (uint32_t m : b.masks) put32(&info, m);
    for (const Rgb& c : b.palette) {
        info.insert(info.end(), {c[2], c[1], c[0]});
        if (b.headerSize != 12) info.push_back(0);
    }
    info.insert(info.end(), b.gap.begin(), b.gap.end());
    std::vector<uint8_t> out;
    if (b.fileHeader) {
        out = {'B', 'M'};
        put32(&out, uint32_t(14 + info.size() + b.pixels.size()));
        put32(&out, 0);
        // Unchanged, the offset points at the first pixel byte; offsetChange moves it past the end
        // or back into the headers.
        put32(&out, uint32_t(int64_t(14 + info.size()) + b.offsetChange));
    }
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), b.pixels.begin(), b.pixels.end());
    return out;
}

std::vector<Rgb> sixteen(std::vector<Rgb> colours) {
    // A 4-bit palette padded to 16 entries with a grey that no pixel indexes.
    colours.resize(16, Rgb{77, 77, 77});
    return colours;
}

struct GoodCase {
    const char* name;
    Bmp bmp;
    int width, height;
    std::vector<uint8_t> expected;
};

Bmp indexed(const Grid& grid, int bits, std::vector<Rgb> palette, bool topDown = false) {
    Bmp b;
    b.width = grid.width;
    b.height = topDown ? -grid.height : grid.height;
    b.bits = uint16_t(bits);
    // A full palette leaves coloursUsed 0; FIVE at 8 bits has 5 of 256 entries, so it is set to 5.
    if (palette.size() < (size_t(1) << bits)) b.coloursUsed = uint32_t(palette.size());
    b.palette = std::move(palette);
    b.pixels = packIndexes(grid, bits, topDown);
    return b;
}

Bmp trueColour(int bits, void (*pixel)(std::vector<uint8_t>*, const Rgb&), bool topDown = false) {
    Bmp b;
    b.width = FIVE.width;
    b.height = topDown ? -FIVE.height : FIVE.height;
    b.bits = uint16_t(bits);
    b.pixels = packColours(FIVE, FIVE_COLOURS, topDown, pixel);
    return b;
}

template <typename Change>
Bmp with(Bmp b, Change change) {
    change(&b);
    return b;
}

// Picture rows for the RLE cases are spelt out in the streams below.
const std::vector<Rgb> RLE_COLOURS = {K, W, R, G, B, {1, 2, 3}, {40, 50, 60}, {7, 8, 9}};

std::vector<GoodCase> goodCases() {
    const std::vector<uint8_t> five = expectedPixels(FIVE, FIVE_COLOURS);
    const std::vector<uint8_t> two = expectedPixels(TWO, TWO_COLOURS);
    // The short header has no colours-used field, so at 4 bits the decoder must read all 16
    // entries.
    auto core = [](Bmp* b) { b->headerSize = 12; };
    auto noFileHeader = [](Bmp* b) { b->fileHeader = false; };
    auto used = [](Bmp* b) {
        b->coloursUsed = 5;
        // The 16-entry palette cut to the five that FIVE indexes, with coloursUsed saying so.
        b->palette.resize(5);
    };
    std::vector<GoodCase> cases = {
        {"1 bit", indexed(TWO, 1, TWO_COLOURS), 11, 2, two},
        {"1 bit, 12-byte header", with(indexed(TWO, 1, TWO_COLOURS), core), 11, 2, two},
        {"4 bits", indexed(FIVE, 4, sixteen(FIVE_COLOURS)), 5, 3, five},
        {"4 bits, five colours used, no file header",
         with(with(indexed(FIVE, 4, sixteen(FIVE_COLOURS)), used), noFileHeader), 5, 3, five},
        {"4 bits, 12-byte header, no file header",
         with(with(indexed(FIVE, 4, sixteen(FIVE_COLOURS)), core), noFileHeader), 5, 3, five},
        {"8 bits, five colours used", indexed(FIVE, 8, FIVE_COLOURS), 5, 3, five},
        {"8 bits, top-down", indexed(FIVE, 8, FIVE_COLOURS, true), 5, 3, five},
        {"8 bits, 12-byte header",
         with(indexed(FIVE, 8, FIVE_COLOURS),
              [](Bmp* b) {
                  b->headerSize = 12;
                  // With a 12-byte header the palette is read at full size, so 256 three-byte
                  // entries are written.
                  b->palette.resize(256, Rgb{9, 9, 9});
              }),
         5, 3, five},
        {"8 bits, pixels where the file header points",
         with(indexed(FIVE, 8, FIVE_COLOURS), [](Bmp* b) { b->gap = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}; }),
         5, 3, five},
        {"16 bits, 5-5-5", trueColour(16, x555), 5, 3, five},
        {"16 bits, 5-6-5 bit fields",
         with(trueColour(16, x565),
              [](Bmp* b) {
                  // Compression 3 makes the masks, written right after the 40-byte header, decide
                  // the channels.
                  b->compression = 3;
                  b->masks = {0xF800, 0x07E0, 0x001F};
              }),
         5, 3, five},
        {"24 bits", trueColour(24, bgr), 5, 3, five},
        {"24 bits, top-down", trueColour(24, bgr, true), 5, 3, five},
        {"24 bits, 12-byte header", with(trueColour(24, bgr), core), 5, 3, five},
        {"24 bits, a palette to skip, no file header",
         with(trueColour(24, bgr),
              [](Bmp* b) {
                  b->fileHeader = false;
                  // With no file header the decoder must skip these two palette entries, counted
                  // by coloursUsed, before the 24-bit pixels.
                  b->coloursUsed = 2;
                  b->palette = {W, W};
              }),
         5, 3, five},
        {"32 bits", trueColour(32, bgrx), 5, 3, five},
        {"32 bits, red in the low byte by bit fields",
         with(trueColour(32, rgbx),
              [](Bmp* b) {
                  b->compression = 3;
                  // Masks that put red in the low byte, matching the rgbx bytes.
                  b->masks = {0x0000FF, 0x00FF00, 0xFF0000};
              }),
         5, 3, five},
        {"32 bits, bit fields, top-down, no file header",
         with(trueColour(32, bgrx, true),
              [](Bmp* b) {
                  b->fileHeader = false;
                  b->compression = 3;
                  b->masks = {0xFF0000, 0x00FF00, 0x0000FF};
              }),
         5, 3, five},
    };

    // RLE8 of FIVE: an odd absolute run with its pad byte, single runs, a mixed last row, end of picture.
    Bmp rle8 = indexed(FIVE, 8, FIVE_COLOURS);
    // Compression 1 is RLE8.
    rle8.compression = 1;
    // Bottom: absolute run 0, 5 gives 4, 0, 1, 2, 3 plus a pad byte, then 0, 0 ends the line;
    // middle: five runs of one; top: one 2, absolute 3, 4, 1 with its pad, one 0, then 0, 1 ends
    // the picture.
    rle8.pixels = {0, 5, 4, 0, 1, 2, 3, 0, 0, 0,         // bottom row, absolute
                   1, 0, 1, 1, 1, 2, 1, 3, 1, 4, 0, 0,   // middle row, runs of one
                   1, 2, 0, 3, 3, 4, 1, 0, 1, 0, 0, 1};  // top row, then end of picture
    cases.push_back({"RLE8", rle8, 5, 3, five});

    // RLE8 with a long run, a delta that skips a row, and a run that overflows its row (clipped).
    Bmp rleDelta = indexed(FIVE, 8, RLE_COLOURS);
    rleDelta.width = 6;
    rleDelta.height = 4;
    rleDelta.compression = 1;
    // Six of index 7 fill the bottom row; 0, 0 ends it; delta 0, 2, 2, 1 moves right 2 and up 1 to
    // x 2 of the third row; two of 5 fill x 2 and 3; five of 6 keep only x 4 and 5; 0, 1 ends.
    rleDelta.pixels = {6, 7, 0, 0, 0, 2, 2, 1, 2, 5, 5, 6, 0, 1};
    // Pixels the stream never reaches stay zero, which is black; rows 1 and 3 are untouched.
    std::vector<uint8_t> deltaPicture(6 * 4 * 3, 0);
    auto paint = [&](int x, int y, const Rgb& c) {
        std::copy(c.begin(), c.end(), &deltaPicture[(y * 6 + x) * 3]);
    };
    for (int x = 0; x < 6; ++x) paint(x, 0, RLE_COLOURS[7]);
    paint(2, 2, RLE_COLOURS[5]), paint(3, 2, RLE_COLOURS[5]);
    paint(4, 2, RLE_COLOURS[6]), paint(5, 2, RLE_COLOURS[6]);
    cases.push_back({"RLE8, delta and clipping", rleDelta, 6, 4, deltaPicture});

    // RLE4: a run alternates its two nibbles; an absolute run of five nibbles takes three bytes plus a pad.
    Bmp rle4 = indexed(FIVE, 4, sixteen(RLE_COLOURS));
    rle4.height = 2;
    rle4.compression = 2;
    // 5, 0x12 gives 1, 2, 1, 2, 1; 0, 0 ends the row; absolute 0, 5 reads 3, 4, 5, 1, 2 from three
    // bytes, ignoring the last nibble, then a pad byte, and 0, 1 ends.
    rle4.pixels = {5, 0x12, 0, 0, 0, 5, 0x34, 0x51, 0x20, 0, 0, 1};
    std::vector<uint8_t> rle4Picture;
    for (int i : {1, 2, 1, 2, 1, 3, 4, 5, 1, 2})
        rle4Picture.insert(rle4Picture.end(), RLE_COLOURS[size_t(i)].begin(), RLE_COLOURS[size_t(i)].end());
    cases.push_back({"RLE4", rle4, 5, 2, rle4Picture});

    // Channels narrower than a byte widen to the full range: 5-bit 16 is 132, 5-bit 1 is 8.
    Bmp mid;
    mid.width = 1;
    mid.height = 1;
    // One 16-bit pixel plus two pad bytes makes the single four-byte row.
    mid.bits = 16;
    mid.pixels = {0x3F, 0x40, 0, 0};  // red 16, green 1, blue 31
    cases.push_back({"16 bits, partial channels", mid, 1, 1, {132, 8, 255}});
    return cases;
}

std::vector<uint8_t> cut(const std::vector<uint8_t>& bytes, size_t length) {
    // `length` must not exceed the size of `bytes`.
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + length);
}

std::string writeTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = ::testing::TempDir() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    // The file is created even for empty bytes, so the empty-file case reaches the decoder.
    if (bytes.size()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

TEST(BmpDecoder, EveryDepthAndHeaderFormGivesTheSamePicture) {
    for (const GoodCase& c : goodCases()) {
        std::string path = writeTemp("good.bmp", bytesOf(c.bmp));
        scriptClearMessages();
        ImageRecord image;
        // A good file loads without posting any message.
        ASSERT_TRUE(loadBmpImage(path.c_str(), &image)) << c.name;
        EXPECT_TRUE(scriptMessages().empty()) << c.name;
        EXPECT_EQ(image.width, c.width) << c.name;
        EXPECT_EQ(image.height, c.height) << c.name;
        EXPECT_EQ(image.pixels, c.expected) << c.name;
        std::remove(path.c_str());
    }
}

TEST(BmpDecoder, NoPrefixOfAGoodFileDecodesOrReadsPastItsEnd) {
    for (const GoodCase& c : goodCases()) {
        std::vector<uint8_t> bytes = bytesOf(c.bmp);
        // Every proper prefix, down to zero bytes, must be refused and leave no pixels, so a good
        // file needs even its last pad or end-of-picture byte.
        for (size_t length = 0; length < bytes.size(); ++length) {
            GuardedBytes guarded(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
            ImageRecord image;
            ASSERT_NE(decodeBmp(guarded.data(), length, &image), BMP_OK)
                << c.name << ", " << length << " bytes";
            EXPECT_TRUE(image.pixels.empty());
        }
    }
}

const char* const UNKNOWN = "Unknown DIB file format.";
const char* const CONVERSION = "Image file conversion error.";

struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
};

std::vector<BadCase> badCases() {
    Bmp good = trueColour(24, bgr);
    auto changed = [&](auto change) { return bytesOf(with(good, change)); };
    Bmp rle8 = with(indexed(FIVE, 8, FIVE_COLOURS), [](Bmp* b) { b->compression = 1; });
    // UNKNOWN is for files with no readable, supported header size; every other fault gives
    // CONVERSION.
    return {
        {"empty file", {}, UNKNOWN},
        {"only the file header", cut(bytesOf(good), 14), UNKNOWN},
        {"64-byte header", changed([](Bmp* b) { b->headerSize = 64; }), UNKNOWN},
        {"108-byte header", changed([](Bmp* b) { b->headerSize = 108; }), UNKNOWN},
        {"124-byte header", changed([](Bmp* b) { b->headerSize = 124; }), UNKNOWN},
        {"header size 0, no file header", changed([](Bmp* b) { b->fileHeader = false, b->headerSize = 0; }),
         UNKNOWN},
        {"information header cut short", cut(bytesOf(good), 14 + 30), CONVERSION},
        {"2 bits", changed([](Bmp* b) { b->bits = 2; }), CONVERSION},
        {"0 bits", changed([](Bmp* b) { b->bits = 0; }), CONVERSION},
        {"16 bits with a 12-byte header", changed([](Bmp* b) { b->headerSize = 12, b->bits = 16; }),
         CONVERSION},
        {"JPEG compression", changed([](Bmp* b) { b->compression = 4; }), CONVERSION},
        {"RLE8 at 24 bits", changed([](Bmp* b) { b->compression = 1; }), CONVERSION},
        {"RLE4 at 8 bits", bytesOf(with(rle8, [](Bmp* b) { b->compression = 2; })), CONVERSION},
        {"bit fields at 24 bits", changed([](Bmp* b) {
             // Masks are accepted only at 16 and 32 bits; here they come with 24-bit pixels.
             b->compression = 3, b->masks = {0xFF, 0xFF00, 0xFF0000};
         }),
         CONVERSION},
        {"bit fields cut short",
         cut(bytesOf(with(trueColour(32, bgrx), [](Bmp* b) { b->compression = 3; })), 60), CONVERSION},
        {"width 0", changed([](Bmp* b) { b->width = 0; }), CONVERSION},
        {"negative width", changed([](Bmp* b) { b->width = -5; }), CONVERSION},
        {"height 0", changed([](Bmp* b) { b->height = 0; }), CONVERSION},
        {"most negative height", changed([](Bmp* b) { b->height = INT32_MIN; }), CONVERSION},
        {"sizes whose product overflows", changed([](Bmp* b) { b->width = b->height = 0x7FFFFFFF; }),
         CONVERSION},
        {"65536 by 65536 from a few bytes", changed([](Bmp* b) { b->width = b->height = 65536; }),
         CONVERSION},
        {"one row more than the data holds", changed([](Bmp* b) { b->height = 4; }), CONVERSION},
        {"last byte missing", cut(bytesOf(good), bytesOf(good).size() - 1), CONVERSION},
        {"pixel offset past the end", changed([](Bmp* b) { b->offsetChange = 1000; }), CONVERSION},
        {"pixel offset inside the headers", changed([](Bmp* b) { b->offsetChange = -40; }), CONVERSION},
        {"more colours used than 8 bits index",
         bytesOf(with(indexed(FIVE, 8, FIVE_COLOURS), [](Bmp* b) { b->coloursUsed = 257; })), CONVERSION},
        {"palette cut short",
         bytesOf(with(indexed(FIVE, 8, FIVE_COLOURS),
                      [](Bmp* b) {
                          b->fileHeader = false;
                          b->coloursUsed = 0;  // all 256 entries, which the file does not hold
                          b->pixels.clear();
                      })),
         CONVERSION},
        {"top-down RLE",
         bytesOf(with(rle8,
                      [](Bmp* b) {
                          // A top-down RLE picture is refused even though its stream ends at once.
                          b->height = -3, b->pixels = {0, 1};
                      })),
         CONVERSION},
        {"RLE stream without an end", bytesOf(with(rle8, [](Bmp* b) { b->pixels = {5, 1, 0, 0, 5, 2}; })),
         CONVERSION},
        {"RLE absolute run past the data",
         bytesOf(with(rle8,
                      [](Bmp* b) {
                          // An absolute run of eight pixels with only three bytes left.
                          b->pixels = {0, 8, 1, 2, 3};
                      })),
         CONVERSION},
        {"RLE delta cut short",
         bytesOf(with(rle8,
                      [](Bmp* b) {
                          // A delta needs two bytes after 0, 2; only one is there.
                          b->pixels = {0, 2, 1};
                      })),
         CONVERSION},
    };
}

TEST(BmpDecoder, EveryDamagedFileGivesExactlyOneMessage) {
    for (const BadCase& c : badCases()) {
        std::string path = writeTemp("bad.bmp", c.bytes);
        scriptClearMessages();
        ImageRecord image;
        EXPECT_FALSE(loadBmpImage(path.c_str(), &image)) << c.name;
        EXPECT_TRUE(image.pixels.empty()) << c.name;
        ASSERT_EQ(scriptMessages().size(), 1u) << c.name;
        const RecordedMessage& m = scriptMessages()[0];
        // The fixed message, a newline, then the file's path.
        EXPECT_EQ(m.text, c.message + ("\n" + path)) << c.name;  // the box names the file
        EXPECT_EQ(m.caption, "Error") << c.name;
        EXPECT_TRUE(m.owned) << c.name;
        EXPECT_EQ(m.buttons, MESSAGE_BUTTONS_OK) << c.name;
        std::remove(path.c_str());
    }
}

TEST(BmpDecoder, DamagedDataIsNeverReadPastItsEnd) {
    for (const BadCase& c : badCases()) {
        GuardedBytes guarded(c.bytes);
        ImageRecord image;
        // The same damaged bytes given straight to decodeBmp must be refused too.
        EXPECT_NE(decodeBmp(guarded.data(), c.bytes.size(), &image), BMP_OK) << c.name;
    }
}

TEST(BmpDecoder, AMissingFileNamesItsPath) {
    for (const char* path : {"doku/nothing.bmp", "no/such/folder/x.bmp"}) {
        scriptClearMessages();
        ImageRecord image;
        EXPECT_FALSE(loadBmpImage(path, &image));
        ASSERT_EQ(scriptMessages().size(), 1u);
        // For a file that cannot be opened the path comes inside the sentence, before ".\n",
        // unlike the decoding messages.
        EXPECT_EQ(scriptMessages()[0].text, "Failed to open DIB file " + std::string(path) + ".\n");
        EXPECT_EQ(scriptMessages()[0].caption, "Error");
    }
    scriptClearMessages();
    ImageRecord image;
    EXPECT_FALSE(loadBmpImage(::testing::TempDir().c_str(), &image));  // a folder opens but cannot be read
    ASSERT_EQ(scriptMessages().size(), 1u);
    EXPECT_EQ(scriptMessages()[0].text, "Failed to open DIB file " + ::testing::TempDir() + ".\n");
}

// Allocations that fail, for the decoded picture or for the file's bytes, give the out-of-memory message.
TEST(BmpDecoder, AFailedAllocationSaysOutOfMemory) {
    Bmp bigPicture = with(indexed(FIVE, 8, FIVE_COLOURS), [](Bmp* b) {
        b->compression = 1;
        // A stream that ends the picture at once still decodes to 1024 * 1024 * 3 = 3,145,728
        // bytes, over the 1 MB limit.
        b->width = b->height = 1024;  // 3 MB decoded from a few bytes
        b->pixels = {0, 1};
    });
    Bmp bigFile = trueColour(24, bgr);
    bigFile.width = bigFile.height = 1000;
    // Rows of 3000 bytes are already a multiple of four: 3,000,000 bytes to read, over the limit
    // before any decoding.
    bigFile.pixels.assign(3000 * 1000, 0x80);  // 3 MB on disk
    for (const Bmp& bmp : {bigPicture, bigFile}) {
        std::string path = writeTemp("big.bmp", bytesOf(bmp));
        ImageRecord image;
        scriptClearMessages();
        // Requests above 1,048,576 bytes are refused only around this call and reset before any
        // check, so gtest's own allocations are never refused.
        allocationHooks.refuseAbove = 1 << 20;
        bool loaded = loadBmpImage(path.c_str(), &image);
        allocationHooks.refuseAbove = 0;
        EXPECT_FALSE(loaded);
        ASSERT_EQ(scriptMessages().size(), 1u);
        // The out-of-memory message names the file after the newline, as the decoding failures do.
        EXPECT_EQ(scriptMessages()[0].text, "Out of memory.\n" + path);
        EXPECT_EQ(scriptMessages()[0].caption, "Error");
        // With memory to spare the same file loads.
        scriptClearMessages();
        EXPECT_TRUE(loadBmpImage(path.c_str(), &image));
        EXPECT_TRUE(scriptMessages().empty());
        std::remove(path.c_str());
    }
}

}  // namespace
