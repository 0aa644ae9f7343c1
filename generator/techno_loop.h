// The menu and race music: a synthesised techno loop, encoded to MP3.
#pragma once

#include <string>
#include <vector>

constexpr int MUSIC_SAMPLE_RATE = 44100;

struct StereoSamples {
    std::vector<float> left, right;  // in [-1, 1]
};

// The whole loop, rendered so that its end flows into its start: notes that ring past the end
// are added at the beginning.
StereoSamples makeTechnoLoop();
// MP3 bytes with a LAME info frame (its encoder delay and padding let players loop without a gap).
std::vector<unsigned char> encodeMp3(const StereoSamples& samples);
bool writeMusic(const std::string& path);
