// Runs the Windows sound system on its own, frame by frame as the game does, and prints what it saw:
// the boxes, the music poll, and the level of the music decoded directly for comparison.
// Usage: sound_probe <seconds> [horn|quiet [decoded.raw]]. With horn, K is held in every frame. The
// decoded music's first <seconds> go to decoded.raw when it is named. The working folder holds doku/ses/.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/sound_system.h"
#include "audio/win32/music_decoder.h"
#include "platform/gl_window.h"
#include "platform/platform.h"

// The sound system's neighbours, reduced to what it uses: no window (the horn control is stepped by
// hand), and message boxes printed instead of shown, so that a run can count them.
GlWindow glWindow;
int boxes = 0;

GlWindow::GlWindow() {}
void GlWindow::showWarning(const char* text) const {
    ++boxes;
    std::printf("box: Araba Model Test: %s", text);
}
MessageAnswer platformMessageBox(bool, const char* caption, const char* text, MessageIcon, MessageButtons) {
    ++boxes;
    std::printf("box: %s: %s", caption, text);
    return MESSAGE_ANSWER_OK;
}
namespace {

// RMS of the first `seconds` of the music, decoded straight from the file, in dBFS; the samples go
// to `rawPath` as 16-bit stereo when it is given.
double decodedLevel(double seconds, const char* rawPath) {
    MusicDecoder decoder;
    if (!decoder.open(MUSIC_PATH, SOUND_FREQUENCY)) return -999.0;
    std::vector<int16_t> samples(size_t(seconds * SOUND_FREQUENCY) * 2);
    if (!decoder.read(samples.data(), samples.size() / 2)) return -999.0;
    if (rawPath) {
        if (FILE* out = std::fopen(rawPath, "wb")) {
            std::fwrite(samples.data(), sizeof(int16_t), samples.size(), out);
            std::fclose(out);
        }
    }
    double sum = 0;
    for (int16_t s : samples) sum += double(s) * double(s);
    return 20.0 * std::log10(std::sqrt(sum / double(samples.size())) / 32768.0 + 1e-12);
}

// Decodes two passes of the music and finds the largest difference between them: the codec is fed
// round and round, so a loop trimmed at the right places repeats, but for the codec's own rounding.
void loopRepeat() {
    MusicDecoder decoder;
    if (!decoder.open(MUSIC_PATH, SOUND_FREQUENCY)) return;
    const size_t length = size_t(decoder.lengthSamples());
    std::vector<int16_t> samples(length * 4);
    if (!decoder.read(samples.data(), length * 2)) return;
    int largest = 0;
    for (size_t i = 0; i < length * 2; ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[length * 2 + i]));
    std::printf("loop: %zu samples, passes differ by %d at most\n", length, largest);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const bool horn = argc > 2 && std::strcmp(argv[2], "horn") == 0;
    const char* rawPath = argc > 3 ? argv[3] : nullptr;
    timeBeginPeriod(1);
    soundSystem.init();

    const DWORD start = timeGetTime();
    int frames = 0, wraps = 0;
    uint32_t previous = 0, furthest = 0;
    while (timeGetTime() - start < DWORD(seconds * 1000.0)) {
        soundSystem.serviceFrame(horn);
        if (soundSystem.musicPosition + 50 < previous) ++wraps;
        previous = soundSystem.musicPosition;
        if (previous > furthest) furthest = previous;
        ++frames;
        Sleep(16);
    }
    std::printf("boxes: %d\n", boxes);
    std::printf("device: %d\n", soundSystem.system ? 1 : 0);
    std::printf("version: %08x\n", unsigned(soundSystem.version));
    std::printf("frames: %d\n", frames);
    std::printf("music: %d playing %d length %u ms furthest %u ms wraps %d\n",
                soundSystem.musicChannel ? 1 : 0, soundSystem.musicPlaying ? 1 : 0,
                unsigned(soundSystem.musicLength), unsigned(furthest), wraps);
    std::printf("effects: %u\n", unsigned(soundSystem.effectsStarted));
    std::printf("decoded-dbfs: %.2f\n", decodedLevel(seconds, rawPath));
    loopRepeat();
    std::fflush(stdout);
    return 0;
}
