// The settings file: read leniently into known keys, written back with every other line kept.
#include "shell/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/user_files.h"

Settings settings;

namespace {
constexpr const char* KEY_WINDOW = "window";
constexpr const char* KEY_MUSIC_VOLUME = "music_volume";
constexpr const char* KEY_EFFECTS_VOLUME = "effects_volume";
constexpr const char* KEY_MUSIC_MUTED = "music_muted";
constexpr size_t MAX_FILE_SIZE = 64 * 1024;  // a settings file is a few lines; more is not ours

std::string trim(const std::string& text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Splits "key = value"; false for a line that is not one (blank lines and comments are handled before).
bool splitLine(const std::string& line, std::string* key, std::string* value) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    *key = trim(line.substr(0, equals));
    *value = trim(line.substr(equals + 1));
    return !key->empty();
}

bool parseVolume(const std::string& text, int32_t* out) {
    if (text.empty() || text.size() > 2) return false;
    int32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > VOLUME_STEPS) return false;
    *out = v;
    return true;
}

bool parseYesNo(const std::string& text, bool* out) {
    if (text == "yes" || text == "true" || text == "1") {
        *out = true;
        return true;
    }
    if (text == "no" || text == "false" || text == "0") {
        *out = false;
        return true;
    }
    return false;
}

// Applies one known key; false when its value is not one we write. Unknown keys are true and untouched.
bool applyKey(const std::string& key, const std::string& value, Settings* s) {
    if (key == KEY_WINDOW) {
        if (value == "fullscreen")
            s->fullScreen = true;
        else if (value == "window")
            s->fullScreen = false;
        else
            return false;
        return true;
    }
    if (key == KEY_MUSIC_VOLUME) return parseVolume(value, &s->musicVolume);
    if (key == KEY_EFFECTS_VOLUME) return parseVolume(value, &s->effectsVolume);
    if (key == KEY_MUSIC_MUTED) return parseYesNo(value, &s->musicMuted);
    return true;
}

std::string valueOf(const std::string& key, const Settings& s) {
    if (key == KEY_WINDOW) return s.fullScreen ? "fullscreen" : "window";
    if (key == KEY_MUSIC_VOLUME) return std::to_string(s.musicVolume);
    if (key == KEY_EFFECTS_VOLUME) return std::to_string(s.effectsVolume);
    return s.musicMuted ? "yes" : "no";
}

bool isComment(const std::string& line) {
    std::string t = trim(line);
    return t.empty() || t[0] == '#' || t[0] == ';' || t[0] == '[';
}

}  // namespace

std::string settingsPath() {
    return userSettingsPath();
}

SettingsReadResult readSettings(const std::string& path, Settings* out) {
    *out = Settings();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return errno == ENOENT ? SETTINGS_MISSING : SETTINGS_DAMAGED;
    std::string text;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && text.size() <= MAX_FILE_SIZE)
        text.append(chunk, got);
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError || text.size() > MAX_FILE_SIZE || text.find('\0') != std::string::npos)
        return SETTINGS_DAMAGED;

    Settings read;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        read.lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& line : read.lines) {
        if (isComment(line)) continue;
        std::string key, value;
        if (!splitLine(line, &key, &value) || !applyKey(key, value, &read)) return SETTINGS_DAMAGED;
    }
    *out = read;
    return SETTINGS_READ;
}

bool writeSettings(const std::string& path, const Settings& s) {
    if (path.empty() || !makeFoldersFor(path)) return false;
    // Known keys are written where the file had them, the missing ones at the end; every other line
    // stays as it was.
    std::string text;
    const char* known[] = {KEY_WINDOW, KEY_MUSIC_VOLUME, KEY_EFFECTS_VOLUME, KEY_MUSIC_MUTED};
    bool written[4] = {};
    for (const std::string& line : s.lines) {
        std::string key, value;
        int k = 0;
        if (!isComment(line) && splitLine(line, &key, &value))
            while (k < 4 && key != known[k]) ++k;
        else
            k = 4;
        if (k == 4) {
            text += line + "\n";
        } else if (!written[k]) {  // a repeated known key is dropped: the value written is the one in force
            text += key + " = " + valueOf(key, s) + "\n";
            written[k] = true;
        }
    }
    for (int k = 0; k < 4; ++k)
        if (!written[k]) text += std::string(known[k]) + " = " + valueOf(known[k], s) + "\n";

    // A file the reader would refuse is not written: the old one stays, and still reads.
    if (text.size() > MAX_FILE_SIZE) return false;
    // A crash while writing leaves the old file or the new one, never a part.
    return replaceFile(path, text.data(), text.size());
}

void loadPlayerSettings() {
    const std::string path = settingsPath();
    if (path.empty()) return;
    if (readSettings(path, &settings) == SETTINGS_DAMAGED)
        std::fprintf(stderr, "zarvola: the settings file %s cannot be read; using the defaults\n",
                     path.c_str());
}

void savePlayerSettings() {
    const std::string path = settingsPath();
    if (path.empty()) return;
    if (!writeSettings(path, settings))
        std::fprintf(stderr, "zarvola: could not write the settings file %s\n", path.c_str());
}
