// Writes the fuzzers' starting corpus: valid files of each kind every reader takes, and edge files.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/mesh_file.h"
#include "audio/win32/mp3_frames.h"
#include "platform/journal.h"
#include "race/checkpoints.h"
#include "shell/settings.h"
#include "sound_effects.h"
#include "techno_loop.h"
#include "wav_file.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Every output path is built on this folder; main sets it from its one argument before any corpus
// function runs, and the settings and journal sections also put their temporary files here.
std::string root;

// Writes the low byte first, so put16(b, 0x1234) appends 34 12; bits above the low 16 are dropped.
void put16(Bytes* b, uint32_t v) {
    b->push_back(uint8_t(v)), b->push_back(uint8_t(v >> 8));
}
// Two little-endian halves, low half first: 0x11223344 becomes 44 33 22 11, the byte order every
// file here uses.
void put32(Bytes* b, uint32_t v) {
    put16(b, v & 0xFFFF), put16(b, v >> 16);
}
// Copies the float's bit pattern rather than converting its value, so 2.5f goes out as 00 00 20
// 40.
void putFloat(Bytes* b, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(b, v);
}

// Creates the root and the target folder on every call and ignores mkdir's result, so folders that
// already exist are fine. With empty bytes nothing is written and an empty file is left, which the
// empty-file cases rely on. Open or write failures are reported through perror with the path.
void save(const std::string& target, const std::string& name, const Bytes& bytes) {
    std::string dir = root + "/" + target;
    mkdir(root.c_str(), 0755);
    mkdir(dir.c_str(), 0755);
    std::string path = dir + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())) {
        std::perror(path.c_str());
        return;
    }
    std::fclose(file);
}

// The fields of a BMP's headers. The defaults give a 3 by 2, 24-bit, uncompressed picture with a
// 40-byte info header, behind the 14-byte file header.
struct Bmp {
    uint32_t infoSize = 40;
    int32_t width = 3, height = 2;
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    Bytes palette;  // entries already in file form (3 or 4 bytes each)
    Bytes masks;    // 12 bytes for bit-field pictures
    Bytes pixels;
    bool fileHeader = true;
};

// A 12-byte core header holds the sides as 16-bit values. Any other size gets the 40-byte layout:
// the image size is the pixel byte count, the resolution is 2835 on both axes, and zeros are added
// up to infoSize, so 124 gains 84 zero bytes.
Bytes encode(const Bmp& b) {
    Bytes info;
    put32(&info, b.infoSize);
    if (b.infoSize == 12) {
        put16(&info, uint16_t(b.width)), put16(&info, uint16_t(b.height));
        put16(&info, 1), put16(&info, b.bits);
    } else {
        put32(&info, uint32_t(b.width)), put32(&info, uint32_t(b.height));
        put16(&info, 1), put16(&info, b.bits);
        put32(&info, b.compression), put32(&info, uint32_t(b.pixels.size()));
        put32(&info, 2835), put32(&info, 2835);
        put32(&info, b.coloursUsed), put32(&info, 0);
        while (info.size() < b.infoSize) info.push_back(0);
    }
    Bytes out;
    // Where the pixels start: 14 for the file header, then the info header, masks and palette. For
    // the default picture that is 14 + 40 = 54, and the size field becomes 54 + 24 = 78. It is
    // counted even when the file header is left out, but then it is never written.
    uint32_t offset = uint32_t(14 + info.size() + b.masks.size() + b.palette.size());
    if (b.fileHeader) {
        out.push_back('B'), out.push_back('M');
        put32(&out, uint32_t(offset + b.pixels.size()));
        put32(&out, 0);
        put32(&out, offset);
    }
    // Masks go before the palette, and the pixels follow right after both, matching the offset
    // computed above.
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), b.masks.begin(), b.masks.end());
    out.insert(out.end(), b.palette.begin(), b.palette.end());
    out.insert(out.end(), b.pixels.begin(), b.pixels.end());
    return out;
}

// A palette of `n` entries in file order (blue, green, red, then a pad byte unless it is a core header).
Bytes palette(int n, int entrySize) {
    Bytes p;
    for (int i = 0; i < n; ++i) {
        // Each channel wraps at 256, so in a 256-entry palette entry 7 has blue 259 mod 256 = 3;
        // entries only need to differ.
        p.push_back(uint8_t(i * 37)), p.push_back(uint8_t(255 - i)), p.push_back(uint8_t(i * 11));
        if (entrySize == 4) p.push_back(0);
    }
    return p;
}

// Rows of `stride` bytes filled with a simple ramp.
Bytes rows(int stride, int height) {
    Bytes p;
    // Byte i is (29i + 3) mod 256: 3, 32, 61, and so on.
    for (int i = 0; i < stride * height; ++i) p.push_back(uint8_t(i * 29 + 3));
    return p;
}

void bmpCorpus() {
    Bmp b;
    // Three 24-bit pixels take 9 bytes, padded to a 12-byte row, since BMP rows are multiples of 4
    // bytes.
    b.pixels = rows(12, 2);
    save("bmp", "rgb24.bmp", encode(b));
    // A negative height asks for rows stored top row first.
    b.height = -2;
    save("bmp", "rgb24_top_down.bmp", encode(b));
    // Without its file header the output begins directly with the info header.
    b.height = 2, b.fileHeader = false;
    save("bmp", "rgb24_no_file_header.bmp", encode(b));

    Bmp p8;
    // Five 8-bit pixels need 5 bytes per row, padded to 8.
    p8.bits = 8, p8.width = 5, p8.height = 3, p8.coloursUsed = 16;
    p8.palette = palette(16, 4), p8.pixels = rows(8, 3);
    // Keeps every index inside the 16-entry palette.
    for (uint8_t& v : p8.pixels) v %= 16;
    save("bmp", "indexed8.bmp", encode(p8));

    Bmp p4;
    // Seven 4-bit pixels fill 4 bytes, already a multiple of 4.
    p4.bits = 4, p4.width = 7, p4.height = 2, p4.palette = palette(16, 4), p4.pixels = rows(4, 2);
    save("bmp", "indexed4.bmp", encode(p4));

    Bmp p1;
    // Thirteen 1-bit pixels need 2 bytes, padded to 4.
    p1.bits = 1, p1.width = 13, p1.height = 3, p1.palette = palette(2, 4), p1.pixels = rows(4, 3);
    save("bmp", "mono.bmp", encode(p1));

    Bmp rle8;
    // Compression 1 is the 8-bit run-length form.
    rle8.bits = 8, rle8.compression = 1, rle8.width = 6, rle8.height = 4, rle8.coloursUsed = 4;
    rle8.palette = palette(4, 4);
    // a run, an absolute run with its pad byte, an end of line, a delta, and the end of the picture
    rle8.pixels = {3, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 1, 2, 2, 0, 1};
    save("bmp", "rle8.bmp", encode(rle8));

    Bmp rle4;
    // Compression 2 is the 4-bit run-length form.
    rle4.bits = 4, rle4.compression = 2, rle4.width = 8, rle4.height = 3, rle4.palette = palette(16, 4);
    // 5,0x12 repeats nibbles 1,2 over five pixels; 0,5 brings five literal nibbles in 34 56 70
    // plus a pad byte; then come an end of line, a delta of 2,1, four pixels alternating A and B,
    // and the end.
    rle4.pixels = {5, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0, 0, 2, 2, 1, 4, 0xAB, 0, 1};
    save("bmp", "rle4.bmp", encode(rle4));

    Bmp c16;
    // Three 16-bit pixels take 6 bytes, padded to 8. Compression 0 at 16 bits is read as 5-5-5.
    c16.bits = 16, c16.width = 3, c16.height = 2, c16.pixels = rows(8, 2);
    save("bmp", "rgb555.bmp", encode(c16));
    // Compression 3 reads its colours through the three masks, here 5-6-5, written between the
    // header and the pixels.
    c16.compression = 3;
    for (uint32_t mask : {0xF800u, 0x07E0u, 0x001Fu}) put32(&c16.masks, mask);
    save("bmp", "rgb565_bitfields.bmp", encode(c16));

    Bmp c32;
    c32.bits = 32, c32.width = 2, c32.height = 2, c32.pixels = rows(8, 2);
    save("bmp", "rgb32.bmp", encode(c32));
    c32.compression = 3;
    // The third mask has gaps and shares bits with the second, so the reader must cope with masks
    // that are not contiguous ranges.
    for (uint32_t mask : {0x0000FF00u, 0x00FF0000u, 0xF0F00000u}) put32(&c32.masks, mask);
    save("bmp", "rgb32_odd_masks.bmp", encode(c32));

    Bmp core;
    // Core header: four 24-bit pixels make a 12-byte row; there are no compression or colour-count
    // fields.
    core.infoSize = 12, core.width = 4, core.height = 2, core.pixels = rows(12, 2);
    save("bmp", "core_rgb24.bmp", encode(core));
    // Core palettes use 3-byte entries. Four 8-bit pixels fill a 4-byte row.
    core.bits = 8, core.palette = palette(256, 3), core.pixels = rows(4, 2);
    save("bmp", "core_indexed8.bmp", encode(core));

    save("bmp", "empty.bmp", {});
    save("bmp", "magic_only.bmp", {'B', 'M'});
    // The copy of b would have no file header, because b's was switched off above, so it is turned
    // back on. The 124-byte header carries the 40 known bytes and zeros.
    Bmp v5 = b;
    v5.infoSize = 124, v5.fileHeader = true;
    save("bmp", "unknown_header.bmp", encode(v5));
    Bytes cut = encode(p8);
    // Drops the last five pixel bytes while the file header still counts them.
    cut.resize(cut.size() - 5);
    save("bmp", "truncated_pixels.bmp", cut);
    Bmp wide = b;
    // The largest width and the most negative height, with only 24 bytes of pixels behind them.
    wide.width = 0x7FFFFFFF, wide.height = -0x7FFFFFFF - 1;
    save("bmp", "huge_sides.bmp", encode(wide));
}

// Vertex i gets position scale times (i, i+1, i+2), normal (0,1,0) and texture coordinates cycling
// (0,0), (1,0), (0,1), (1,1).
MeshGroup group(int vertices, float scale) {
    MeshGroup g;
    for (int i = 0; i < vertices; ++i) {
        for (int k = 0; k < 3; ++k) g.positions.push_back(scale * float(i + k));
        for (int k = 0; k < 3; ++k) g.normals.push_back(k == 1 ? 1.0f : 0.0f);
        g.texCoords.push_back(float(i % 2)), g.texCoords.push_back(float(i / 2 % 2));
    }
    return g;
}

void meshCorpus() {
    // Saves only when encoding succeeds, and returns the bytes either way so that the edited
    // variants below can start from them.
    auto write = [](const char* name, const MeshFile& mesh) {
        Bytes bytes;
        if (encodeMeshFile(mesh, &bytes)) save("mesh", name, bytes);
        return bytes;
    };
    MeshFile empty;
    write("no_groups.bin", empty);
    MeshFile one;
    one.groups.push_back(group(3, 1.5f));
    Bytes triangle = write("one_triangle.bin", one);
    MeshFile several;
    several.groups = {group(6, -2.0f), group(0, 1.0f), group(4, 0.25f)};
    Bytes many = write("three_groups.bin", several);

    Bytes reserved = triangle;
    // Sets a single byte at each of these offsets to 0x5A and leaves the rest of each word.
    for (size_t at : {0u, 8u, 12u, 16u, 24u}) reserved[at] = 0x5A;
    save("mesh", "reserved_words_set.bin", reserved);
    Bytes trailing = many;
    // Nine bytes beyond the encoded end.
    trailing.insert(trailing.end(), 9, 0xEE);
    save("mesh", "trailing_bytes.bin", trailing);
    Bytes shortFile = many;
    shortFile.pop_back();
    save("mesh", "one_byte_short.bin", shortFile);
    save("mesh", "short_header.bin", Bytes(19, 0));
    // Twenty zero bytes and four more from put32, then the word at offset 4, the one
    // huge_group_count also edits, becomes FF FF FF FF, which is -1 when read as signed.
    Bytes negative(20, 0);
    put32(&negative, 0);
    std::memset(&negative[4], 0xFF, 4);
    save("mesh", "negative_groups.bin", negative);
    Bytes huge = triangle;
    // The word at offset 4 becomes 0x7FFFFFFF, little-endian.
    huge[4] = 0xFF, huge[5] = 0xFF, huge[6] = 0xFF, huge[7] = 0x7F;
    save("mesh", "huge_group_count.bin", huge);
    Bytes negVertices = triangle;
    // Bytes 20 to 23 become FF, a word of -1.
    std::memset(&negVertices[20], 0xFF, 4);
    save("mesh", "negative_vertices.bin", negVertices);
}

void checkpointCorpus() {
    // A count word, then CHECKPOINT_SLOTS plus trailing records of three floats each, 12 bytes a
    // record; record i is (10i - 200, 2.5, 300 - 7i), so the first is (-200, 2.5, 300).
    auto file = [](int32_t count, int trailing) {
        Bytes b;
        put32(&b, uint32_t(count));
        for (int i = 0; i < CHECKPOINT_SLOTS + trailing; ++i) {
            putFloat(&b, float(i) * 10.0f - 200.0f), putFloat(&b, 2.5f),
                putFloat(&b, 300.0f - float(i) * 7.0f);
        }
        return b;
    };
    save("checkpoints", "no_trailing.p", file(0, 0));
    save("checkpoints", "three_trailing.p", file(3, 3));
    save("checkpoints", "fifty_trailing.p", file(50, 50));
    save("checkpoints", "count_51.p", file(51, 51));
    // -1 goes into the file as FF FF FF FF.
    save("checkpoints", "count_negative.p", file(-1, 0));
    // The count asks for two trailing records and only one follows.
    save("checkpoints", "missing_trailing.p", file(2, 1));
    Bytes head = file(0, 0);
    // Removes the last byte of the last slot record.
    head.pop_back();
    save("checkpoints", "short_head.p", head);
}

void highScoreCorpus() {
    // A 28-byte name field with "ALI" and zeros, followed by two words, 12 and 3400: 36 bytes in
    // all.
    Bytes record(28, 0);
    std::memcpy(record.data(), "ALI", 3);
    put32(&record, 12), put32(&record, 3400);
    save("high_score", "record.ytl", record);
    // The name field has no zero byte, and the two words are at their extremes.
    Bytes full(28, 'W');
    put32(&full, 0xFFFFFFFF), put32(&full, 0x80000000);
    save("high_score", "unterminated_name.ytl", full);
    Bytes percent(28, 0);
    // Printf conversion sequences in the name, in case it ever reaches a format string.
    std::memcpy(percent.data(), "%s%n%d%%", 8);
    put32(&percent, 1), put32(&percent, 2);
    save("high_score", "percent_name.ytl", percent);
    // The first ten bytes of the record, which end inside the name field.
    save("high_score", "short.ytl", Bytes(record.begin(), record.begin() + 10));
    save("high_score", "empty.ytl", {});
    Bytes longer = record;
    longer.insert(longer.end(), {1, 2, 3, 4, 5});
    save("high_score", "longer.ytl", longer);
}

void nameEntryCorpus() {
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    save("name_entry", "ali.txt", text("ALI"));
    save("name_entry", "twenty_five.txt", text("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    // Backspaces past the 25-letter text, and more of them than the letters they follow.
    save("name_entry", "backspaces.txt", text("ABCDEFGHIJKLMNOPQRSTUVWXY\bZ\b\b\b\bQ"));
    // The literal is split because a hex escape takes every hex digit after it, and "\x1bC" would
    // read as one escape; this way the text holds carriage return, escape, backtick and tab.
    save("name_entry", "refused.txt",
         text("A\rB\x1b"
              "C`D\tE"));
    // Single bytes, not UTF-8; among them are the six bytes unicodeOfCp1254 maps to Turkish
    // letters.
    save("name_entry", "code_page.txt", Bytes{0xC7, 0xD0, 0xDD, 0xDE, 0xF0, 0xFD, 0xFE, 0x80, 0xFF});
    save("name_entry", "percent.txt", text("%s%n%%"));
    // Backspaces while nothing has been typed yet.
    save("name_entry", "empty_backspace.txt", text("\b\b\bA"));
}

void textCodecCorpus() {
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    save("text_codec", "ascii.txt", text("Ali Veli 49 %s"));
    save("text_codec", "turkish.txt",
         text("\xC4\x9E\xC3\x9C\xC5\x9E\xC4\xB0\xC3\x96\xC3\x87 \xC4\x9F\xC4\xB1\xC5\x9F"));
    save("text_codec", "high_controls.txt", text("\xE2\x82\xAC\xE2\x80\xA6\xE2\x84\xA2\xC5\xB8\xC6\x92"));
    // The four-byte sequence lies above U+FFFF, beyond what validUtf8 accepts as the codec's
    // output.
    save("text_codec", "not_in_code_page.txt", text("\xC3\x90\xC3\xBE\xE4\xB8\xAD\xF0\x9F\x9A\x95\xC5\xBD"));
    // Includes a lone continuation byte, lead bytes cut short, a five-byte lead, the overlong C0
    // 80 and ED A0 80, which encodes a surrogate.
    save("text_codec", "broken.txt", text("\x80\xC3\xE2\x82 \xF8\x88\x80\x80\x80\xC0\x80\xED\xA0\x80"));
    save("text_codec", "code_page_bytes.txt",
         Bytes{0x80, 0x81, 0x8A, 0x9F, 0xA0, 0xD0, 0xDD, 0xFE, 0xFF, 0x41});
}

// A RIFF WAVE file of the given chunks, each padded to an even length.
struct Chunk {
    // Exactly four characters are copied; a terminator is never read.
    const char* id;
    Bytes body;
};
// Each chunk is its id, a size word without the pad, the body, and one zero byte when the body's
// length is odd. The RIFF size counts "WAVE" and the pads, so {1,2,3} takes 12 bytes but records
// 3.
Bytes riff(const std::vector<Chunk>& chunks) {
    Bytes body = {'W', 'A', 'V', 'E'};
    for (const Chunk& c : chunks) {
        body.insert(body.end(), c.id, c.id + 4);
        put32(&body, uint32_t(c.body.size()));
        body.insert(body.end(), c.body.begin(), c.body.end());
        if (c.body.size() & 1) body.push_back(0);
    }
    Bytes out = {'R', 'I', 'F', 'F'};
    put32(&out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
// The 16-byte format body. format(1, 2, 11025, 8) gives a byte rate of 22050 and a block of 2
// bytes.
Bytes format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes f;
    put16(&f, tag), put16(&f, channels), put32(&f, rate), put32(&f, rate * channels * bits / 8u);
    put16(&f, uint16_t(channels * bits / 8u)), put16(&f, bits);
    return f;
}

void wavCorpus() {
    // The generator's own effects, cut to a few hundred samples so that every run stays quick.
    std::vector<float> boing = makeBoing(), horn = makeHorn();
    // 301 gives the horn an odd sample count.
    boing.resize(300), horn.resize(301);
    save("wav", "boing_start.wav", encodeWav(boing, EFFECT_SAMPLE_RATE));
    save("wav", "horn_odd_length.wav", encodeWav(horn, EFFECT_SAMPLE_RATE));
    Bytes pcm16 = encodeWav(boing, EFFECT_SAMPLE_RATE);
    // Everything after the first 44 bytes, which the code below reads as two-byte little-endian
    // samples.
    Bytes samples(pcm16.begin() + 44, pcm16.end());

    Bytes bytes8;
    // Keeps the high byte of each of the first 64 samples and flips its top bit, because 8-bit WAV
    // samples are unsigned: 00 becomes 80, and FF becomes 7F.
    for (size_t i = 0; i < 64; ++i) bytes8.push_back(uint8_t(samples[2 * i + 1] ^ 0x80));
    save("wav", "stereo8_11k.wav", riff({{"fmt ", format(1, 2, 11025, 8)}, {"data", bytes8}}));
    save("wav", "stereo16_mixer_rate.wav", riff({{"fmt ", format(1, 2, 44100, 16)}, {"data", samples}}));
    // 192000 is the highest rate fuzz_wav lets readWav accept.
    save("wav", "mono16_192k.wav", riff({{"fmt ", format(1, 1, 192000, 16)}, {"data", samples}}));
    Bytes extensible = format(0xFFFE, 2, 48000, 16);
    // A 22-byte extension: 16 valid bits, channel mask 3 (front left and right), then a 16-byte
    // subformat made of the value 1 and 14 zeros; the body is 40 bytes.
    put16(&extensible, 22), put16(&extensible, 16), put32(&extensible, 3), put16(&extensible, 1);
    extensible.insert(extensible.end(), 14, 0);
    save("wav", "extensible.wav", riff({{"fmt ", extensible}, {"data", samples}}));
    // Chunks before and after "fmt " that must be skipped; "junk" has an odd size and so gets a
    // pad byte.
    save("wav", "other_chunks.wav",
         riff({{"LIST", {'I', 'N', 'F', 'O'}},
               {"fmt ", format(1, 1, 8000, 8)},
               {"junk", {1, 2, 3}},
               {"data", bytes8}}));
    save("wav", "data_first.wav", riff({{"data", bytes8}, {"fmt ", format(1, 1, 8000, 8)}}));
    // Tag 3 is floating point; the four 32-bit samples are all zero.
    save("wav", "float.wav", riff({{"fmt ", format(3, 1, 44100, 32)}, {"data", Bytes(16, 0)}}));
    Bytes cut = riff({{"fmt ", format(1, 1, 22050, 16)}, {"data", samples}});
    cut.resize(cut.size() / 2);
    save("wav", "cut_short.wav", cut);
    // Zero frames, for which fuzz_wav expects an empty stereo result.
    save("wav", "empty_data.wav", riff({{"fmt ", format(1, 1, 22050, 16)}, {"data", {}}}));
}

void mp3Corpus() {
    // A moment of the generator's effects through the generator's MP3 encoder: an info frame with the
    // encoder's delay and padding, then a few sound frames.
    StereoSamples moment;
    moment.left = makeSwish(), moment.right = makeBoing();
    moment.left.resize(4000), moment.right.resize(4000);
    const Bytes music = encodeMp3(moment);
    // If the encoder gives nothing, no MP3 files are written at all.
    if (music.empty()) {
        std::fprintf(stderr, "the MP3 encoder made nothing\n");
        return;
    }
    save("mp3", "encoded.mp3", music);
    // An ID3v2 header whose four size bytes 0,0,0,20 give a 20-byte body; resizing to 30 covers
    // the 10-byte header and fills the body with FF.
    Bytes tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
    tagged.resize(30, 0xFF);  // a tag body of sync-like bytes
    tagged.insert(tagged.end(), music.begin(), music.end());
    const char id3v1[] = "TAGtitle";
    tagged.insert(tagged.end(), id3v1, id3v1 + 8);
    // "TAG" and five characters plus 120 spaces make the 128-byte trailing tag.
    tagged.resize(tagged.size() + 120, ' ');
    save("mp3", "id3_tags.mp3", tagged);
    Bytes cut = music;
    cut.resize(cut.size() - 100);
    save("mp3", "last_frame_cut.mp3", cut);
    // A zero byte and five bytes starting with a frame sync come before the first real frame.
    Bytes junk = {0x00, 0xFF, 0xFB, 0x90, 0x00, 0x12};
    junk.insert(junk.end(), music.begin(), music.end());
    save("mp3", "false_sync_first.mp3", junk);
    // Hand-made headers of the other versions: MPEG-2 mono 64 kbit/s at 22.05 kHz, MPEG-2.5 at 8 kHz.
    for (const Bytes& header : {Bytes{0xFF, 0xF3, 0x80, 0xC0}, Bytes{0xFF, 0xE3, 0x18, 0x00}}) {
        Mp3FrameHeader h;
        if (!parseMp3Header(header.data(), &h)) continue;
        Bytes frames;
        for (int i = 0; i < 3; ++i) {
            Bytes f = header;
            // Each frame is padded to the length its header gives, with a fill byte that differs
            // between frames: 0x21, 0x42, 0x63.
            f.resize(size_t(h.size), uint8_t(0x21 * (i + 1)));
            frames.insert(frames.end(), f.begin(), f.end());
        }
        // The name follows from the parsed rate, so a header that fails to parse writes nothing.
        save("mp3", h.sampleRate == 8000 ? "mpeg25_8k.mp3" : "mpeg2_22k.mp3", frames);
    }
}

void settingsCorpus() {
    const std::string path = root + "/settings.tmp";
    // Writes through the game's own writer and reads the file back. If writing fails, the bytes
    // are empty and an empty file is saved.
    auto written = [&](const Settings& s) {
        Bytes bytes;
        if (writeSettings(path, s)) {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::remove(path.c_str());
        return bytes;
    };
    save("settings", "defaults.ini", written(Settings()));
    Settings changed;
    changed.fullScreen = false, changed.musicVolume = 3, changed.effectsVolume = 0, changed.musicMuted = true;
    changed.lines = {"# the player's note", "[zarvola]",        "music_volume = 7", "colour = red", "",
                     "; another note",      "window=fullscreen"};
    save("settings", "changed_with_notes.ini", written(changed));
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    // CRLF line ends, tabs and spaces round the '=', a blank line, and no final newline.
    save("settings", "crlf_and_blanks.ini",
         text("window = window\r\n\t music_volume\t=10 \r\n\r\nmusic_muted = true"));
    save("settings", "repeated_keys.ini", text("effects_volume = 2\neffects_volume = 9\nmusic_muted = 0\n"));
    save("settings", "bad_value.ini", text("music_volume = 11\n"));
    save("settings", "not_a_line.ini", text("window fullscreen\n"));
    save("settings", "empty.ini", {});
}

void journalCorpus() {
    const std::string path = root + "/journal.tmp";
    // Same round trip as for the settings, through saveJournal.
    auto saved = [&](const Journal& j) {
        Bytes bytes;
        if (saveJournal(j, path)) {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::remove(path.c_str());
        return bytes;
    };
    Journal empty;
    save("journal", "no_frames.jrn", saved(empty));
    Journal run;
    run.pointerStartX = 512, run.pointerStartY = -3;
    run.bindings = "accelerate = Q, Up\nsteer_left = D\nsteer_right = A\n";
    for (uint32_t i = 0; i < 3; ++i) {
        JournalFrame f;
        f.clockMs = 1000 + 16 * i;
        f.keyboard[0x1C] = i == 1 ? 0x80 : 0;
        f.mouse = MouseSnapshot{int32_t(i), -int32_t(i), 0, {0x80, 0, 0, 0}};
        f.joystickPlugged = i == 2;
        f.gamepadPlugged = i > 0;
        f.gamepad.axes[0] = int16_t(-32768 + int(i));
        f.focused = i != 1;
        if (i == 0) f.events.push_back(WindowEvent{WINDOW_EVENT_SIZE, 1024, 768, 0});
        if (i == 2) {
            f.events.push_back(WindowEvent{WINDOW_EVENT_CHAR, 0, 0, 0xDE});
            f.events.push_back(WindowEvent{WINDOW_EVENT_FOCUS_GAINED, 0, 0, 0});
        }
        run.frames.push_back(f);
    }
    Bytes three = saved(run);
    save("journal", "three_frames.jrn", three);
    // The older formats: without the bindings (3), and also without the gamepad and its later window
    // events (2), the same frames less each frame's gamepad fields.
    const size_t head = 8 + 4 + 4 + 4;
    // The code takes the bindings to be stored as a 4-byte field followed by their text; here 50
    // characters, so 54 bytes.
    const size_t bindingsBytes = 4 + run.bindings.size();
    Bytes beforeBindings(three.begin(), three.begin() + long(head));
    // Copies the head, then everything after the bindings.
    beforeBindings.insert(beforeBindings.end(), three.begin() + long(head + bindingsBytes), three.end());
    beforeBindings[7] = '3';
    save("journal", "before_bindings.jrn", beforeBindings);
    Journal plain = run;
    // Drops the focus-gained event, so that frame 2 keeps only its character event.
    plain.frames[2].events.pop_back();
    const Bytes current = saved(plain);
    const size_t gamepadBytes = 1 + sizeof(GamepadSnapshot::buttons) + sizeof(GamepadSnapshot::axes);
    Bytes older(current.begin(), current.begin() + long(head));
    older[7] = '2';
    // Starts the walk after the bindings, so the version-2 file has neither the bindings nor any
    // gamepad fields.
    size_t at = head + bindingsBytes;
    for (const JournalFrame& f : plain.frames) {
        // An event is its type, width and height (32 bits each) and its key byte.
        const size_t frameBytes = 4 + f.events.size() * 13 + KEYBOARD_SNAPSHOT_SIZE + sizeof(MouseSnapshot) +
                                  sizeof(JoystickSnapshot) + 1 + 1 + 4;
        // Copies the frame's fields that come before its gamepad.
        older.insert(older.end(), current.begin() + long(at), current.begin() + long(at + frameBytes));
        // Skips the gamepad bytes, which the code takes to end each frame.
        at += frameBytes + gamepadBytes;
    }
    // Writes the file only if the walk lands exactly on the end, which shows that the assumed
    // frame sizes still hold.
    if (at == current.size())
        save("journal", "older_format.jrn", older);
    else
        std::fprintf(stderr, "the journal's frames are laid out differently now: no older-format file\n");
    // Written as a run goes, frame by frame, and then cut in its last frame as a crash would leave it.
    Bytes streamed;
    {
        JournalWriter writer;
        // Writes frame by frame through JournalWriter, rather than with saveJournal, and reads the
        // result back once the writer is closed.
        if (writer.open(path, run.pointerStartX, run.pointerStartY, run.bindings)) {
            for (const JournalFrame& f : run.frames) writer.write(f);
            writer.close();
            std::ifstream in(path, std::ios::binary);
            streamed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::remove(path.c_str());
    }
    save("journal", "written_as_it_went.jrn", streamed);
    // A file of 7 bytes or fewer is not cut.
    if (streamed.size() > 7) {
        streamed.resize(streamed.size() - 7);
        save("journal", "written_as_it_went_cut.jrn", streamed);
    }
    Bytes cut = three;
    cut.resize(cut.size() - 7);
    save("journal", "cut_short.jrn", cut);
    // Ends five bytes before the bindings' text would finish.
    Bytes bindingsCut(three.begin(), three.begin() + long(head + bindingsBytes - 5));
    save("journal", "bindings_cut.jrn", bindingsCut);
    Bytes trailing = three;
    trailing.insert(trailing.end(), {1, 2, 3});
    save("journal", "trailing_bytes.jrn", trailing);
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument is accepted; otherwise the program prints its usage and returns 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Has to be set before any corpus function, because save and the temporary paths build on it.
    root = argv[1];
    bmpCorpus();
    meshCorpus();
    checkpointCorpus();
    highScoreCorpus();
    nameEntryCorpus();
    textCodecCorpus();
    wavCorpus();
    mp3Corpus();
    settingsCorpus();
    journalCorpus();
    return 0;
}
