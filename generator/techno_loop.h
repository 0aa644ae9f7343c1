// The menu and race music: a synthesised techno loop, encoded to MP3.
#pragma once

#include <string>
#include <vector>

constexpr int MUSIC_SAMPLE_RATE = 44100;
// Level of the loop, full scale 1.0: RMS about -18 dBFS, peaks under about -3 dBFS, so the MP3
// decoder's small overshoots stay below -1 dBFS.
constexpr double MUSIC_RMS = 0.12589;  // -18 dBFS
constexpr float MUSIC_KNEE = 0.5f;     // -6 dBFS: peaks above it are bent
constexpr float MUSIC_CEILING = 0.7f;  // -3.1 dBFS: the bent peaks approach it, never pass it

struct StereoSamples {
    std::vector<float> left, right;  // in [-1, 1]
};

// The whole loop, rendered so that its end flows into its start: notes that ring past the end
// are added at the beginning.
StereoSamples makeTechnoLoop();
// MP3 bytes with a LAME info frame (its encoder delay and padding let players loop without a gap).
std::vector<unsigned char> encodeMp3(const StereoSamples& samples);
bool writeMusic(const std::string& path);
