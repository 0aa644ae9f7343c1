// Synthetic sound files for the audio tests.
#include "sound_files.h"

#include <dlfcn.h>
#include <lame/lame.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "audio/sound_table.h"

namespace {

// The tone's frequency in Hz.
constexpr double TONE_HZ = 440.0;

// The sample count is seconds × rate truncated, e.g. 0.3 s at 22050 Hz gives 6615; the amplitude
// scales 32767, so 0.5 stays within ±16384 and 0 gives all zeros.
std::vector<int16_t> sine(double seconds, double amplitude, int sampleRate) {
    std::vector<int16_t> samples(size_t(seconds * sampleRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            int16_t(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * TONE_HZ * i / sampleRate)));
    }
    return samples;
}

// Writes the low byte first, matching the RIFF layout.
void put16(std::ofstream& out, uint16_t v) {
    out.put(char(v & 0xFF));
    out.put(char(v >> 8));
}

void put32(std::ofstream& out, uint32_t v) {
    put16(out, uint16_t(v & 0xFFFF));
    put16(out, uint16_t(v >> 16));
}

}  // namespace

bool writeWav(const std::string& path, double seconds, double amplitude, int sampleRate) {
    std::vector<int16_t> samples = sine(seconds, amplitude, sampleRate);
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size is 36 + data bytes: the 44-byte file header less the 8 bytes of "RIFF" and
    // this field, plus the samples.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, uint32_t(sampleRate));
    put32(out, uint32_t(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (int16_t s : samples) put16(out, uint16_t(s));
    // Returns the stream's state after the last write, so a file that could not be opened or
    // written gives false.
    return bool(out);
}

bool writeMp3(const std::string& path, double seconds, double amplitude, int sampleRate) {
    // LAME is opened at run time so that the test needs no extra link line.
    void* lib = dlopen("libmp3lame.so.0", RTLD_NOW);
    if (!lib) return false;
    auto init = reinterpret_cast<decltype(&lame_init)>(dlsym(lib, "lame_init"));
    auto setRate = reinterpret_cast<decltype(&lame_set_in_samplerate)>(dlsym(lib, "lame_set_in_samplerate"));
    auto setChannels =
        reinterpret_cast<decltype(&lame_set_num_channels)>(dlsym(lib, "lame_set_num_channels"));
    auto setMode = reinterpret_cast<decltype(&lame_set_mode)>(dlsym(lib, "lame_set_mode"));
    auto setBitrate = reinterpret_cast<decltype(&lame_set_brate)>(dlsym(lib, "lame_set_brate"));
    auto initParams = reinterpret_cast<decltype(&lame_init_params)>(dlsym(lib, "lame_init_params"));
    auto encode = reinterpret_cast<decltype(&lame_encode_buffer)>(dlsym(lib, "lame_encode_buffer"));
    auto flush = reinterpret_cast<decltype(&lame_encode_flush)>(dlsym(lib, "lame_encode_flush"));
    auto close = reinterpret_cast<decltype(&lame_close)>(dlsym(lib, "lame_close"));
    // If any symbol is missing, the library is closed and the call fails before an encoder is
    // made.
    if (!init || !setRate || !setChannels || !setMode || !setBitrate || !initParams || !encode || !flush ||
        !close) {
        dlclose(lib);
        return false;
    }

    std::vector<int16_t> samples = sine(seconds, amplitude, sampleRate);
    // With one channel set, the same buffer is passed below as both left and right.
    lame_t lame = init();
    setRate(lame, sampleRate);
    setChannels(lame, 1);
    setMode(lame, MONO);
    setBitrate(lame, 64);
    bool ok = initParams(lame) >= 0;
    // One buffer serves both calls: 5/4 of the sample count plus 7200 bytes for encoding, and
    // another 7200 for the flush, which writes after the n bytes that encode produced.
    std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200 + 7200);
    int bytes = 0;
    if (ok) {
        int n =
            encode(lame, samples.data(), samples.data(), int(samples.size()), mp3.data(), int(mp3.size()));
        ok = n >= 0;
        if (ok) {
            int tail = flush(lame, mp3.data() + n, int(mp3.size()) - n);
            ok = tail >= 0;
            bytes = n + tail;
        }
    }
    // The encoder is closed before the library that holds its code is unloaded.
    close(lame);
    dlclose(lib);
    // Nothing is written if any step failed; the file holds exactly the encode and flush output.
    if (!ok) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(mp3.data()), bytes);
    return bool(out);
}

SoundFolder::SoundFolder() {
    // Never a real sound card: SDL's silent driver, unless the test chose another one first.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char cwd[PATH_MAX];
    // The starting folder is kept so that the destructor can go back to it before removing root.
    if (getcwd(cwd, sizeof cwd)) previous = cwd;
    char pattern[] = "/tmp/zarvola-audio-XXXXXX";
    // mkdtemp replaces the XXXXXX in place with a unique name and creates the folder.
    if (mkdtemp(pattern)) root = pattern;
    std::filesystem::create_directories(root + "/doku/ses");
    // If the folder cannot become the working folder, root is cleared so that the destructor
    // removes nothing.
    if (chdir(root.c_str()) != 0) root.clear();
}

SoundFolder::~SoundFolder() {
    // If the old folder cannot be re-entered, the files are left as they are; removal uses the
    // error_code overload so that a failure does not throw from the destructor.
    if (!previous.empty() && chdir(previous.c_str()) != 0) return;
    std::error_code ignored;
    if (!root.empty()) std::filesystem::remove_all(root, ignored);
}

std::string SoundFolder::path(const std::string& relative) const {
    return root + "/" + relative;
}

// Stops at the first file that fails and leaves the rest unwritten; the MP3 uses 44100 Hz and each
// SOUND_TABLE effect 22050 Hz, all at half scale.
bool SoundFolder::writeAll(double musicSeconds, double effectSeconds) {
    if (!writeMp3(path(MUSIC_PATH), musicSeconds, 0.5)) return false;
    for (const SoundFile& file : SOUND_TABLE)
        if (!writeWav(path(file.path), effectSeconds, 0.5)) return false;
    return true;
}
