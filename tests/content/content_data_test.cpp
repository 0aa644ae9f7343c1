// The checkpoint file, the sounds and the music, and that the generator writes the same bytes every run.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lame/lame.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "content_files.h"
#include "content_scene.h"

namespace {

float floatAt(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t bits = uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
                    uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

int32_t intAt(const std::vector<uint8_t>& bytes, size_t offset) {
    float f = floatAt(bytes, offset);
    int32_t value;
    std::memcpy(&value, &f, 4);
    return value;
}

// Is (x, z) on the road mesh, seen from above?
bool onRoadMesh(const std::vector<Triangle>& road, float x, float z) {
    for (const Triangle& t : road) {
        float d[3];
        for (int i = 0; i < 3; ++i) {
            const float* a = t.p[i];
            const float* b = t.p[(i + 1) % 3];
            d[i] = (b[0] - a[0]) * (z - a[2]) - (b[2] - a[2]) * (x - a[0]);
        }
        if ((d[0] >= 0 && d[1] >= 0 && d[2] >= 0) || (d[0] <= 0 && d[1] <= 0 && d[2] <= 0)) return true;
    }
    return false;
}

TEST(ContentData, CheckpointsLieOnRoadsAllOverTheTownAndTheFirstIsClearOfTheStart) {
    std::vector<uint8_t> bytes = readAssetBytes("harita/check.p");
    ASSERT_GE(bytes.size(), 604u);
    const int32_t count = intAt(bytes, 0);
    EXPECT_EQ(count, 50);
    ASSERT_EQ(bytes.size(), 604 + 12 * size_t(count));
    // The reader keeps the trailing records over the head's: both must say the same.
    for (size_t k = 0; k < 600; ++k) ASSERT_EQ(bytes[4 + k], bytes[604 + k]) << "byte " << k;

    MeshFile roadMesh;
    ASSERT_TRUE(readAssetMesh("harita/yol/yol.bin", &roadMesh));
    const std::vector<Triangle> road = trianglesOf(roadMesh);
    // The highest point of a taxi as the race draws it: its body and roof sign, lowered by 15.
    float roofTop = -1e9f;
    for (const char* part : {"araba/taksi/taksi_body.bin", "araba/taksi/parca/yazi.bin"}) {
        MeshFile mesh;
        ASSERT_TRUE(readAssetMesh(part, &mesh)) << part;
        for (const Triangle& t : trianglesOf(mesh))
            for (const float* p : t.p) roofTop = std::max(roofTop, p[1] - 15.0f);
    }
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, closest = 1e9f;
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        float x = floatAt(bytes, 4 + 12 * size_t(i)), y = floatAt(bytes, 8 + 12 * size_t(i));
        float z = floatAt(bytes, 12 + 12 * size_t(i));
        EXPECT_GE(x, -2050);
        EXPECT_LE(x, 5860);
        EXPECT_GE(z, -2780);
        EXPECT_LE(z, 8020);
        // Floating above the cars' roofs, all at one height.
        EXPECT_GT(y, roofTop + 20);
        EXPECT_EQ(y, floatAt(bytes, 8));
        // On the road, with road all round it as far as a car must come to score.
        for (float dx : {-25.0f, 0.0f, 25.0f})
            for (float dz : {-25.0f, 0.0f, 25.0f})
                EXPECT_TRUE(onRoadMesh(road, x + dx, z + dz)) << dx << "," << dz;
        if (i < 48) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minZ = std::min(minZ, z);
            maxZ = std::max(maxZ, z);
            for (int j = 0; j < i; ++j)
                closest = std::min(closest, std::hypot(x - floatAt(bytes, 4 + 12 * size_t(j)),
                                                       z - floatAt(bytes, 12 + 12 * size_t(j))));
        }
    }
    // The 48 that become active spread over the whole town, none on top of another.
    EXPECT_GT(maxX - minX, 0.8f * (5860 + 2050));
    EXPECT_GT(maxZ - minZ, 0.8f * (8020 + 2780));
    EXPECT_GT(closest, 300);
    // Slot 0 is the first target: no car may score it on its start place (arrival within 40).
    for (int car = 0; car < 7; ++car)
        EXPECT_GT(std::hypot(floatAt(bytes, 4) - 60.0f * car, floatAt(bytes, 12) - 30.0f), 40 + 60);
}

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<float> samples;
};

bool parseWav(const std::vector<uint8_t>& b, Wav* wav) {
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        uint32_t size = uint32_t(b[at + 4]) | uint32_t(b[at + 5]) << 8 | uint32_t(b[at + 6]) << 16 |
                        uint32_t(b[at + 7]) << 24;
        if (at + 8 + size > b.size()) return false;
        const uint8_t* c = b.data() + at + 8;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            if ((c[0] | c[1] << 8) != 1) return false;  // PCM
            wav->channels = c[2] | c[3] << 8;
            wav->rate = int(c[4] | c[5] << 8 | c[6] << 16 | uint32_t(c[7]) << 24);
            wav->bits = c[14] | c[15] << 8;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (wav->bits != 16) return false;
            for (uint32_t k = 0; k + 1 < size; k += 2)
                wav->samples.push_back(int16_t(c[k] | c[k + 1] << 8) / 32768.0f);
        }
        at += 8 + size + (size & 1);
    }
    return wav->rate > 0 && !wav->samples.empty();
}

TEST(ContentData, EffectsAreShortCleanPcmSounds) {
    struct Case {
        const char* path;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"ses/korna.wav", 0.3f, 1.5f},
        {"ses/swish.wav", 0.2f, 1.0f},
        {"ses/boing.wav", 0.3f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Wav wav;
        ASSERT_TRUE(parseWav(readAssetBytes(c.path), &wav));
        float seconds = float(wav.samples.size()) / float(wav.rate * wav.channels);
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        float peak = 0;
        for (float s : wav.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.4f) << "loud enough to hear";
        EXPECT_LE(20 * std::log10(peak), -6.0f) << "room left for the music and other effects";
        // Starts and ends at rest, so it does not click.
        EXPECT_LT(std::fabs(wav.samples.front()), 0.02f);
        EXPECT_LT(std::fabs(wav.samples.back()), 0.02f);
    }
}

// The LAME library's own decoder, looked up at run time: only this test needs it.
struct Mp3Decoder {
    void* library = dlopen("libmp3lame.so.0", RTLD_NOW);
    hip_t (*init)() = library ? reinterpret_cast<hip_t (*)()>(dlsym(library, "hip_decode_init")) : nullptr;
    int (*decode)(hip_t, unsigned char*, size_t, short*,
                  short*) = library
                                ? reinterpret_cast<int (*)(hip_t, unsigned char*, size_t, short*, short*)>(
                                      dlsym(library, "hip_decode"))
                                : nullptr;
    int (*exit)(hip_t) = library ? reinterpret_cast<int (*)(hip_t)>(dlsym(library, "hip_decode_exit"))
                                 : nullptr;
    ~Mp3Decoder() {
        if (library) dlclose(library);
    }
};

TEST(ContentData, MusicIsAThirtyToSixtySecondLoopWithoutAClickAtTheSeam) {
    std::vector<uint8_t> mp3 = readAssetBytes("ses/czetekno.mp3");
    ASSERT_GT(mp3.size(), 1000u);
    // The first frame carries the LAME info tag: encoder delay and padding, which trim the stream
    // to exactly the synthesised loop.
    auto tag = std::search(mp3.begin(), mp3.begin() + 1000, std::begin("LAME"), std::end("LAME") - 1);
    ASSERT_NE(tag, mp3.begin() + 1000);
    size_t t = size_t(tag - mp3.begin()) + 21;
    const int delay = mp3[t] << 4 | mp3[t + 1] >> 4, padding = (mp3[t + 1] & 0x0F) << 8 | mp3[t + 2];

    Mp3Decoder lame;
    ASSERT_TRUE(lame.init && lame.decode && lame.exit) << "libmp3lame with its decoder";
    hip_t hip = lame.init();
    std::vector<short> left, right;
    std::vector<short> l(1152 * 64), r(1152 * 64);
    for (size_t at = 0; at < mp3.size(); at += 4096) {
        size_t n = std::min<size_t>(4096, mp3.size() - at);
        int got = lame.decode(hip, mp3.data() + at, n, l.data(), r.data());
        while (got > 0) {
            left.insert(left.end(), l.begin(), l.begin() + got);
            right.insert(right.end(), r.begin(), r.begin() + got);
            got = lame.decode(hip, nullptr, 0, l.data(), r.data());
        }
    }
    lame.exit(hip);
    // The stream holds the encoder's delay, the loop and the padding; the decoder's own delay of
    // 529 samples comes on top of the delay.
    ASSERT_GT(left.size(), size_t(delay + padding));
    const size_t length = left.size() - size_t(delay + padding), skip = size_t(delay) + 529;
    ASSERT_LE(skip + length, left.size());
    std::vector<float> loop(left.begin() + long(skip), left.begin() + long(skip + length));
    // The level of the whole loop, both channels, as the decoder gives it.
    double energy = 0;
    int peak = 0;
    for (size_t k = skip; k < skip + length; ++k)
        for (short s : {left[k], right[k]}) {
            energy += double(s) * s;
            peak = std::max(peak, std::abs(int(s)));
        }
    const double rmsDb = 10 * std::log10(energy / double(2 * length) / (32768.0 * 32768.0));
    const double peakDb = 20 * std::log10(peak / 32768.0);
    RecordProperty("music", std::to_string(rmsDb) + " dBFS RMS, peak " + std::to_string(peakDb));
    EXPECT_NEAR(rmsDb, -18.0, 1.0);
    EXPECT_LT(peakDb, -1.0);
    EXPECT_EQ(length % (44100 * 60 / 126 / 4 * 16), 0u) << "a whole number of bars at 126 beats a minute";
    const float seconds = float(loop.size()) / 44100.0f;
    EXPECT_GE(seconds, 30);
    EXPECT_LE(seconds, 60);
    // Across the seam the wave moves no more than it usually does from one sample to the next.
    double typical = 0;
    for (size_t k = 1; k < loop.size(); ++k) typical += std::fabs(loop[k] - loop[k - 1]);
    typical /= double(loop.size() - 1);
    const double seam = std::fabs(loop.front() - loop.back());
    EXPECT_LT(seam, 4 * typical + 200) << "seam jump " << seam << ", typical step " << typical;
}

std::string generatorPath() {
    // The build keeps the generator beside the game folder it fills: <build>/generator.
    return (std::filesystem::path(assetFolder()) / ".." / ".." / "generator" / "zarvola_generator").string();
}

TEST(ContentData, TwoGeneratorRunsWriteIdenticalFolders) {
    const std::string generator = generatorPath();
    ASSERT_TRUE(std::filesystem::exists(generator)) << generator;
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("content-runs-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    for (const char* run : {"a", "b"})
        ASSERT_EQ(std::system((generator + " " + (root / run).string()).c_str()), 0);
    std::vector<std::string> all = MANIFEST_PICTURES;
    all.insert(all.end(), MANIFEST_MESHES.begin(), MANIFEST_MESHES.end());
    all.insert(all.end(), OTHER_FILES.begin(), OTHER_FILES.end());
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "a"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, all.size()) << "exactly the files the game reads";
    for (const std::string& path : all) {
        SCOPED_TRACE(path);
        auto read = [](const std::filesystem::path& p) {
            std::vector<char> bytes(std::filesystem::file_size(p));
            FILE* f = std::fopen(p.c_str(), "rb");
            if (f && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
            if (f) std::fclose(f);
            return bytes;
        };
        ASSERT_TRUE(std::filesystem::exists(root / "a" / path));
        std::vector<char> a = read(root / "a" / path), b = read(root / "b" / path);
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == b) << "runs differ";
        std::vector<uint8_t> built = readAssetBytes(path);
        EXPECT_TRUE(std::equal(a.begin(), a.end(), built.begin(), built.end(), [](char x, uint8_t y) {
            return uint8_t(x) == y;
        })) << "differs from the build's folder";
    }
    EXPECT_FALSE(std::filesystem::exists(root / "a" / "skor.ytl")) << "the game writes the high score itself";
    std::filesystem::remove_all(root);
}

}  // namespace
