// Test helpers: short synthetic WAV and MP3 files, and a temporary working folder holding doku/ses/.
#pragma once

#include <string>

// A mono 16-bit sine; amplitude 0 writes digital silence.
bool writeWav(const std::string& path, double seconds, double amplitude, int sampleRate = 22050);
// The same sine encoded as MP3 with the system's LAME library.
bool writeMp3(const std::string& path, double seconds, double amplitude, int sampleRate = 44100);

// Makes a fresh folder with doku/ses/ in it and makes it the working folder; removes it at the end.
class SoundFolder {
public:
    SoundFolder();
    ~SoundFolder();
    // The full path of a file under the folder, e.g. path("doku/ses/korna.wav").
    std::string path(const std::string& relative) const;
    // Writes all four game sounds: a `musicSeconds` MP3 and `effectSeconds` WAVs, all loud.
    bool writeAll(double musicSeconds, double effectSeconds);

private:
    std::string root;
    std::string previous;
};
