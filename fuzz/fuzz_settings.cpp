// Fuzz target for the settings file: read, write back, read again. The second read gives what the first
// did, [keys] bindings and their problems included, and every line that holds no known key is written
// back as it was (its line end aside: a CR LF file's last line may gain one), in order among the others.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "shell/settings.h"

namespace {

std::string trimmed(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// A "key = value" line naming one of the keys the game writes itself.
bool holdsKnownKey(const std::string& line) {
    const std::string t = trimmed(line);
    if (t.empty() || t[0] == '#' || t[0] == ';' || t[0] == '[') return false;
    const size_t equals = t.find('=');
    if (equals == std::string::npos) return false;
    const std::string key = trimmed(t.substr(0, equals));
    return key == "window" || key == "music_volume" || key == "effects_volume" || key == "music_muted" ||
           key == "vsync";
}

bool sameValues(const Settings& a, const Settings& b) {
    return a.fullScreen == b.fullScreen && a.musicVolume == b.musicVolume &&
           a.effectsVolume == b.effectsVolume && a.musicMuted == b.musicMuted && a.vsync == b.vsync;
}

std::vector<std::string> reasons(const std::vector<BindingProblem>& problems) {
    std::vector<std::string> out;
    for (const BindingProblem& problem : problems) out.push_back(problem.reason);
    return out;
}

std::vector<std::string> otherLines(const Settings& s) {
    std::vector<std::string> lines;
    for (const std::string& line : s.lines)
        if (!holdsKnownKey(line))
            lines.push_back(!line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line);
    return lines;
}

std::string fileText(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
        std::fclose(file);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    removeScratchAtExit();
    const std::string path = writeScratch(data, size);
    const std::string written = path + ".ini";

    Settings first;
    std::vector<int32_t> skipped;
    std::vector<BindingProblem> firstProblems, secondProblems;
    const SettingsReadResult result = readSettings(path, &first, &skipped, &firstProblems);
    FUZZ_CHECK(result != SETTINGS_MISSING);
    if (result == SETTINGS_DAMAGED) {
        FUZZ_CHECK(sameValues(first, Settings()) && first.lines.empty());  // the defaults, nothing kept
        return 0;
    }
    // Lines it could not use are named once each, in order, by their numbers in the file.
    for (size_t i = 0; i < skipped.size(); ++i)
        FUZZ_CHECK(skipped[i] >= 1 && size_t(skipped[i]) <= first.lines.size() &&
                   (i == 0 || skipped[i] > skipped[i - 1]));
    FUZZ_CHECK(first.musicVolume >= 0 && first.musicVolume <= VOLUME_STEPS);
    FUZZ_CHECK(first.effectsVolume >= 0 && first.effectsVolume <= VOLUME_STEPS);

    // Written over a copy of the file read: a write that is refused must leave that copy as it was.
    FILE* copy = std::fopen(written.c_str(), "wb");
    FUZZ_CHECK(copy != nullptr && (size == 0 || std::fwrite(data, 1, size, copy) == size));
    FUZZ_CHECK(std::fclose(copy) == 0);
    const bool rewritten = writeSettings(written, first);
    // Only a file near the reader's 64 KiB limit may be refused: the keys written could take it past.
    FUZZ_CHECK(rewritten || size + 128 > 64 * 1024);
    Settings second;
    FUZZ_CHECK(readSettings(written, &second, nullptr, &secondProblems) == SETTINGS_READ);
    FUZZ_CHECK(sameValues(first, second) && second.byteOrderMark == first.byteOrderMark);
    FUZZ_CHECK(otherLines(second) == otherLines(first));
    // The [keys] lines are the same lines: the same table, the same lines refused for the same reasons.
    FUZZ_CHECK(bindingText(second.keys) == bindingText(first.keys));
    FUZZ_CHECK(reasons(secondProblems) == reasons(firstProblems));
    if (!rewritten) {
        std::remove(written.c_str());
        return 0;
    }
    // Every known key has its line in what was written.
    for (const char* key : {"window", "music_volume", "effects_volume", "music_muted"}) {
        bool found = false;
        for (const std::string& line : second.lines)
            found = found || (holdsKnownKey(line) && trimmed(line.substr(0, line.find('='))) == key);
        FUZZ_CHECK(found);
    }

    // What was written once is written again unchanged.
    const std::string once = fileText(written);
    FUZZ_CHECK(writeSettings(written, second));
    FUZZ_CHECK(fileText(written) == once);
    std::remove(written.c_str());
    return 0;
}
