// The Windows sound's file readers, which are plain C++ and so run here too (and under the sanitizers):
// the WAV reader with its conversion to the mixer's format, and the MP3 frame scan.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "audio/win32/mp3_frames.h"
#include "audio/win32/wav_reader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first, so the value is stored little-endian as RIFF requires, e.g. 0x1234
// gives 0x34 then 0x12; only the low 16 bits of v are kept.
void put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Writes the low half, then the high half, giving four little-endian bytes.
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// The size field holds the body's true length, but an odd body gets one zero pad byte after it so
// that the next chunk starts at an even offset; a 3-byte body takes 4 + 4 + 3 + 1 = 12 bytes.
void chunk(Bytes& b, const char* id, const Bytes& body) {
    b.insert(b.end(), id, id + 4);
    put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}
// Builds a 16-byte PCM format body whose byte rate and block align come from the other fields,
// e.g. 22050 Hz mono 16-bit gives 44100 bytes a second and 2 bytes a frame.
Bytes fmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes f;
    put16(f, tag);
    put16(f, channels);
    put32(f, rate);
    put32(f, rate * channels * bits / 8);
    put16(f, uint16_t(channels * bits / 8));
    put16(f, bits);
    return f;
}
// The size field counts everything after it: the four bytes of "WAVE" plus the chunks.
Bytes riff(const Bytes& chunks) {
    Bytes b = {'R', 'I', 'F', 'F'};
    put32(b, uint32_t(chunks.size() + 4));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}
// The cast to uint16_t keeps the two's-complement bits, so -1000 is written as 0x18, 0xFC.
Bytes samples16(const std::vector<int16_t>& s) {
    Bytes b;
    for (int16_t v : s) put16(b, uint16_t(v));
    return b;
}

// ok is what readWav must return; channels, rate and samples are checked only when it is true.
struct WavCase {
    const char* name;
    Bytes file;
    bool ok;
    int channels;
    int rate;
    std::vector<int16_t> samples;
};
// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const WavCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<WavCase> wavCases() {
    std::vector<WavCase> cases;
    Bytes c;
    chunk(c, "fmt ", fmtBody(1, 1, 22050, 16));
    chunk(c, "data", samples16({0, 1000, -1000, 32767, -32768}));
    cases.push_back({"Mono16", riff(c), true, 1, 22050, {0, 1000, -1000, 32767, -32768}});

    c.clear();
    chunk(c, "fmt ", fmtBody(1, 2, 11025, 8));
    chunk(c, "data", Bytes{0x80, 0xFF, 0x00, 0x81});
    // 8-bit data is offset by 0x80 and widened by 256, so 0xFF becomes 127 × 256 = 32512, 0x00
    // becomes -128 × 256 = -32768 and 0x81 becomes 256; the four bytes are two stereo frames and
    // stay interleaved.
    cases.push_back({"Stereo8BitIsUnsigned", riff(c), true, 2, 11025, {0, 32512, -32768, 256}});

    // Either side of the middle: the widening must not shift a negative value.
    c.clear();
    chunk(c, "fmt ", fmtBody(1, 1, 8000, 8));
    chunk(c, "data", Bytes{0x10, 0xF0});
    // 0x10 is 112 below the middle, giving -112 × 256 = -28672, and 0xF0 is 112 above it, giving
    // 28672.
    cases.push_back({"Mono8BitBothSidesOfTheMiddle", riff(c), true, 1, 8000, {-28672, 28672}});

    // A list chunk before the format and an odd-sized one before the data, padded to even.
    c.clear();
    chunk(c, "LIST", Bytes{'I', 'N', 'F', 'O'});
    chunk(c, "fmt ", fmtBody(1, 1, 44100, 16));
    // This body is three bytes, so chunk() adds a pad byte that the reader must step over to reach
    // the data chunk.
    chunk(c, "junk", Bytes{1, 2, 3});
    chunk(c, "data", samples16({7, -7}));
    cases.push_back({"OtherChunksSkipped", riff(c), true, 1, 44100, {7, -7}});

    // The extensible header carries PCM in its sub-format.
    Bytes ext = fmtBody(0xFFFE, 2, 44100, 16);
    // The extension is 22 bytes: the valid bits, a channel mask of 3 (left and right), then a
    // 16-byte sub-format whose first two bytes hold tag 1 and whose other 14 bytes are zero here.
    put16(ext, 22);
    put16(ext, 16);
    put32(ext, 3);
    put16(ext, 1);
    ext.insert(ext.end(), 14, 0);
    c.clear();
    chunk(c, "fmt ", ext);
    chunk(c, "data", samples16({5, 6}));
    cases.push_back({"ExtensiblePcm", riff(c), true, 2, 44100, {5, 6}});

    // A trailing half frame is left out.
    c.clear();
    chunk(c, "fmt ", fmtBody(1, 2, 44100, 16));
    // Stereo 16-bit frames are 4 bytes, so these six bytes make one frame (1, 2) and leave two
    // bytes holding 3.
    chunk(c, "data", Bytes{1, 0, 2, 0, 3, 0});
    cases.push_back({"PartialFrameDropped", riff(c), true, 2, 44100, {1, 2}});

    c.clear();
    // Format tag 3 is IEEE float, which must be refused even though the file is otherwise well
    // formed.
    chunk(c, "fmt ", fmtBody(3, 1, 44100, 32));
    chunk(c, "data", Bytes(8, 0));
    cases.push_back({"FloatRejected", riff(c), false, 0, 0, {}});

    c.clear();
    chunk(c, "fmt ", fmtBody(1, 1, 44100, 24));
    chunk(c, "data", Bytes(6, 0));
    cases.push_back({"TwentyFourBitRejected", riff(c), false, 0, 0, {}});

    c.clear();
    chunk(c, "fmt ", fmtBody(1, 3, 44100, 16));
    chunk(c, "data", Bytes(6, 0));
    cases.push_back({"ThreeChannelsRejected", riff(c), false, 0, 0, {}});

    c.clear();
    // The data chunk is whole and valid; it only comes before the format it needs.
    chunk(c, "data", samples16({1}));
    chunk(c, "fmt ", fmtBody(1, 1, 44100, 16));
    cases.push_back({"DataBeforeFormat", riff(c), false, 0, 0, {}});

    c.clear();
    chunk(c, "fmt ", fmtBody(1, 1, 44100, 16));
    chunk(c, "data", samples16({1, 2, 3, 4}));
    Bytes cut = riff(c);
    // Dropping the last three bytes leaves the data chunk's size field claiming 8 bytes where only
    // 5 remain.
    cut.resize(cut.size() - 3);
    cases.push_back({"CutShort", cut, false, 0, 0, {}});

    c.clear();
    chunk(c, "fmt ", fmtBody(1, 1, 44100, 16));
    cases.push_back({"NoData", riff(c), false, 0, 0, {}});

    Bytes notRiff = riff(c);
    // Offset 8 is the form type that follows "RIFF" and the size field.
    std::memcpy(notRiff.data() + 8, "AVI ", 4);
    cases.push_back({"NotWave", notRiff, false, 0, 0, {}});
    return cases;
}

class WavReader : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavReader, ReadsPcmAndRejectsTheRest) {
    const WavCase& c = GetParam();
    WavSound sound;
    // ASSERT stops the case on a wrong return value; the failing cases carry zeros, so their
    // fields are never compared.
    ASSERT_EQ(readWav(c.file.data(), c.file.size(), &sound), c.ok);
    if (!c.ok) return;
    EXPECT_EQ(sound.channels, c.channels);
    EXPECT_EQ(sound.sampleRate, c.rate);
    EXPECT_EQ(sound.samples, c.samples);
}

// The generator makes each case's name the test's name, so names must stay valid identifiers
// without spaces.
INSTANTIATE_TEST_SUITE_P(Files, WavReader, ::testing::ValuesIn(wavCases()),
                         [](const ::testing::TestParamInfo<WavCase>& info) {
                             return std::string(info.param.name);
                         });

// A WAV of `frames` frames of silence in the given format.
Bytes silentWav(uint32_t rate, uint16_t channels, uint16_t bits, size_t frames) {
    Bytes c;
    chunk(c, "fmt ", fmtBody(1, channels, rate, bits));
    // 8-bit PCM is unsigned, so its silence is 0x80 rather than 0; 1000 frames of 16-bit stereo
    // make 4000 zero bytes.
    Bytes data(frames * channels * (bits / 8), bits == 8 ? 0x80 : 0);
    chunk(c, "data", data);
    return riff(c);
}

struct LengthCase {
    const char* name;
    uint32_t rate;
    uint16_t channels, bits;
    size_t frames;
    bool ok;
};

// An effect is held whole at the mixer's rate, so a long one is refused before anything is made of it.
TEST(WavReader, EffectsUpToThirtySecondsOnly) {
    const size_t limit = size_t(30);
    // The 44 taken off in the last case is the header silentWav writes (12 for RIFF, 24 for the
    // fmt chunk, 8 for the data chunk's id and size), so that file is exactly 64 MiB.
    const LengthCase cases[] = {
        {"8-bit mono 1 kHz, 30 s", 1000, 1, 8, 1000 * limit, true},
        {"8-bit mono 1 kHz, a frame over", 1000, 1, 8, 1000 * limit + 1, false},
        {"16-bit stereo 8 kHz, 30 s", 8000, 2, 16, 8000 * limit, true},
        {"16-bit stereo 8 kHz, a frame over", 8000, 2, 16, 8000 * limit + 1, false},
        // The largest file the reader's cap lets through: 11 GiB at the mixer's rate.
        {"64 MiB of 8-bit mono 1 kHz", 1000, 1, 8, (size_t(64) << 20) - 44, false},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = silentWav(c.rate, c.channels, c.bits, c.frames);
        WavSound sound;
        ASSERT_EQ(readWav(file.data(), file.size(), &sound), c.ok);
        if (!c.ok) continue;
        // An accepted file keeps every source sample: frames × channels, e.g. 240000 × 2 = 480000
        // in the 16-bit stereo case.
        EXPECT_EQ(sound.samples.size(), c.frames * c.channels);
        // Both accepted cases last exactly 30 s, so at 44100 Hz stereo each gives 30 × 44100 × 2 =
        // 2646000 values, whatever the source rate.
        EXPECT_EQ(toStereo(sound, 44100).size(), 44100 * limit * 2);
    }
}

TEST(WavToStereo, RefusesToMakeMoreThanThirtySeconds) {
    WavSound mono;
    mono.channels = 1;
    mono.sampleRate = 1000;
    // 30001 samples at 1 kHz is one sample past 30 s, and the refusal shows as an empty result.
    mono.samples.assign(size_t(30) * 1000 + 1, 100);
    EXPECT_TRUE(toStereo(mono, 44100).empty());
    // Back to exactly 30000 samples, which is accepted and gives 30 × 44100 × 2 values.
    mono.samples.pop_back();
    EXPECT_EQ(toStereo(mono, 44100).size(), size_t(30) * 44100 * 2);
}

TEST(WavToStereo, MonoAtHalfRateIsDoubledAndInterpolatedOnBothSides) {
    WavSound mono;
    mono.channels = 1;
    mono.sampleRate = 22050;
    mono.samples = {0, 1000, -1000, 3001};
    std::vector<int16_t> out = toStereo(mono, 44100);
    // Every input frame, then the point halfway to the next; the last has no next and is held.
    std::vector<int16_t> expected = {0,     0,     500,  500,  1000, 1000, 0,    0,
                                     -1000, -1000, 1001, 1001, 3001, 3001, 3001, 3001};
    // Each output frame is written to both channels; the midpoints are (0 + 1000) / 2 = 500, (1000
    // - 1000) / 2 = 0 and (-1000 + 3001) / 2 = 1000.5, which comes out as 1001.
    EXPECT_EQ(out, expected);
}

TEST(WavToStereo, StereoAtTheOutputRateIsUnchanged) {
    WavSound stereo;
    stereo.channels = 2;
    stereo.sampleRate = 44100;
    stereo.samples = {1, -1, 32767, -32768, 5, 6};
    // The rate and channel count already match, so the samples pass through as they are, both
    // 16-bit extremes included.
    EXPECT_EQ(toStereo(stereo, 44100), stereo.samples);
}

// MPEG-1 layer III, 128 kbit/s, 44100 Hz: 417 bytes, 418 with the padding bit.
Bytes frame(bool padded, uint8_t mode = 0x00, uint8_t fill = 0x11) {
    // The two third-byte values differ only in the padding bit (0x02), which adds one byte to 144
    // × 128000 / 44100 = 417.96, truncated to 417; the fourth byte carries the channel mode, 0x00
    // for stereo and 0xC0 for mono.
    Bytes f = {0xFF, 0xFB, uint8_t(padded ? 0x92 : 0x90), mode};
    f.resize(padded ? 418 : 417, fill);
    return f;
}

Bytes infoFrame(int delay, int padding) {
    // The frame is filled with zeros so that every field not set below reads as zero.
    Bytes f = frame(false, 0x00, 0);
    size_t at = 4 + 32;  // stereo MPEG-1 side information
    // "Info" goes right after the side information, at offset 36.
    std::memcpy(&f[at], "Info", 4);
    f[at + 7] = 0x0F;  // frames, bytes, table of contents and quality follow
    // The LAME tag follows the Info tag and flags (8 bytes), the frame count (4), the byte count
    // (4), the table of contents (100) and the quality (4), so it starts at 36 + 120 = 156.
    size_t lame = at + 8 + 4 + 4 + 100 + 4;
    std::memcpy(&f[lame], "LAME3.100", 9);
    // Delay and padding are two 12-bit fields packed into three bytes; delay 576 (0x240) and
    // padding 1000 (0x3E8) give 0x24, 0x03, 0xE8.
    f[lame + 21] = uint8_t(delay >> 4);
    f[lame + 22] = uint8_t(((delay & 0xF) << 4) | (padding >> 8));
    f[lame + 23] = uint8_t(padding & 0xFF);
    return f;
}

struct HeaderCase {
    const char* name;
    // The four header bytes passed to parseMp3Header; the other fields are the decoded values
    // expected, zero where the header is refused.
    uint8_t bytes[4];
    bool ok;
    int rate, channels, bitrate, size, samplesPerFrame;
};
void PrintTo(const HeaderCase& c, std::ostream* out) {
    *out << c.name;
}
class Mp3Header : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(Mp3Header, DecodesLayerThreeOnly) {
    const HeaderCase& c = GetParam();
    Mp3FrameHeader h;
    // For a refused header only the return value is checked.
    ASSERT_EQ(parseMp3Header(c.bytes, &h), c.ok);
    if (!c.ok) return;
    EXPECT_EQ(h.sampleRate, c.rate);
    EXPECT_EQ(h.channels, c.channels);
    EXPECT_EQ(h.bitrate, c.bitrate);
    EXPECT_EQ(h.size, c.size);
    EXPECT_EQ(h.samplesPerFrame, c.samplesPerFrame);
}

// Frame sizes are 144 × bitrate / rate for MPEG-1 and 72 × bitrate / rate for MPEG-2 and 2.5,
// truncated: 144 × 320000 / 48000 = 960, 72 × 64000 / 22050 = 208.98 → 208 and 72 × 8000 / 8000 =
// 72; those two later versions have 576 samples a frame instead of 1152.
INSTANTIATE_TEST_SUITE_P(
    Headers, Mp3Header,
    ::testing::Values(HeaderCase{"Mpeg1Stereo128", {0xFF, 0xFB, 0x90, 0x00}, true, 44100, 2, 128, 417, 1152},
                      HeaderCase{"Mpeg1Padded", {0xFF, 0xFB, 0x92, 0x00}, true, 44100, 2, 128, 418, 1152},
                      HeaderCase{
                          "Mpeg1Mono320At48k", {0xFF, 0xFB, 0xE4, 0xC0}, true, 48000, 1, 320, 960, 1152},
                      HeaderCase{"Mpeg2Mono64At22k", {0xFF, 0xF3, 0x80, 0xC0}, true, 22050, 1, 64, 208, 576},
                      HeaderCase{"Mpeg25At8k", {0xFF, 0xE3, 0x18, 0x00}, true, 8000, 2, 8, 72, 576},
                      HeaderCase{"LayerTwo", {0xFF, 0xFD, 0x90, 0x00}, false, 0, 0, 0, 0, 0},
                      HeaderCase{"FreeFormat", {0xFF, 0xFB, 0x00, 0x00}, false, 0, 0, 0, 0, 0},
                      HeaderCase{"BadBitrate", {0xFF, 0xFB, 0xF0, 0x00}, false, 0, 0, 0, 0, 0},
                      HeaderCase{"ReservedRate", {0xFF, 0xFB, 0x9C, 0x00}, false, 0, 0, 0, 0, 0},
                      HeaderCase{"ReservedVersion", {0xFF, 0xEB, 0x90, 0x00}, false, 0, 0, 0, 0, 0},
                      HeaderCase{"NoSync", {0xFF, 0x7B, 0x90, 0x00}, false, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(Mp3Scan, SkipsTagsAndFalseSyncsAndTakesOutTheInfoFrame) {
    Bytes file = {'I', 'D', '3', 4, 0, 0, 0, 0, 1, 0};  // a 128-byte ID3v2 body: 0x01 0x00 in 7-bit bytes
    file.resize(10 + 128, 0xFF);                        // filled with sync-like bytes to mislead
    // Junk with a header that no frame follows.
    Bytes junk = {0x00, 0xFF, 0xFB, 0x90, 0x00, 0x12, 0x34};
    // This false header sits at offset 139, and 417 bytes on is offset 556, which is 411 bytes
    // into the zero-filled Info frame, where no second header starts.
    file.insert(file.end(), junk.begin(), junk.end());
    std::vector<size_t> starts;
    // The Info frame comes before the sound frames and must not be counted among layout.frames;
    // only its delay and padding are taken from it.
    Bytes info = infoFrame(576, 1000);
    file.insert(file.end(), info.begin(), info.end());
    for (int i = 0; i < 4; ++i) {
        // The offset taken before each insert is that frame's start; an odd i gives a padded
        // 418-byte frame.
        starts.push_back(file.size());
        Bytes f = frame(i % 2 == 1);
        file.insert(file.end(), f.begin(), f.end());
    }
    // An ID3v1 tag is "TAG" plus 125 bytes, 128 in all, at the very end of the file.
    Bytes id3v1 = {'T', 'A', 'G'};
    id3v1.resize(128, ' ');
    file.insert(file.end(), id3v1.begin(), id3v1.end());

    Mp3Layout layout;
    ASSERT_TRUE(scanMp3(file.data(), file.size(), &layout));
    ASSERT_EQ(layout.frames.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(layout.frames[i].offset, starts[i]) << "frame " << i;
        EXPECT_EQ(layout.frames[i].size, i % 2 == 1 ? 418 : 417) << "frame " << i;
    }
    EXPECT_EQ(layout.encoderDelay, 576);
    EXPECT_EQ(layout.encoderPadding, 1000);
    // 4 × 1152 = 4608 decoded samples, less 576 at the start and 1000 at the end, leaves 3032.
    EXPECT_EQ(layout.soundSamples(), 4 * 1152 - 576 - 1000);
}

TEST(Mp3Scan, WithoutAnInfoFrameEveryFrameIsSound) {
    Bytes file;
    for (int i = 0; i < 3; ++i) {
        Bytes f = frame(false);
        file.insert(file.end(), f.begin(), f.end());
    }
    Mp3Layout layout;
    ASSERT_TRUE(scanMp3(file.data(), file.size(), &layout));
    EXPECT_EQ(layout.frames.size(), 3u);
    // With no Info frame nothing is trimmed: 3 × 1152 = 3456.
    EXPECT_EQ(layout.soundSamples(), 3 * 1152);
}

TEST(Mp3Scan, NoFramesIsAFailure) {
    // 0x55 never forms the 0xFF sync byte, so no header is found anywhere.
    Bytes file(2000, 0x55);
    Mp3Layout layout;
    EXPECT_FALSE(scanMp3(file.data(), file.size(), &layout));
    Bytes cut = frame(false);
    cut.resize(300);  // a header whose frame runs past the end
    EXPECT_FALSE(scanMp3(cut.data(), cut.size(), &layout));
}

}  // namespace
