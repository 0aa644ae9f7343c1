// The settings file: read leniently into known keys, written back with every other line kept.
#include "shell/settings.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "platform/platform.h"
#include "platform/user_files.h"
#include "platform/whole_file.h"
#include "screens/notice.h"

Settings settings;

namespace {
constexpr const char* SETTING_WINDOW = "window";
constexpr const char* SETTING_MUSIC_VOLUME = "music_volume";
constexpr const char* SETTING_EFFECTS_VOLUME = "effects_volume";
constexpr const char* SETTING_MUSIC_MUTED = "music_muted";
constexpr const char* SETTING_VSYNC = "vsync";
constexpr const char* SETTING_BOARD = "board";
constexpr const char* KNOWN_SETTINGS[] = {SETTING_WINDOW,      SETTING_MUSIC_VOLUME, SETTING_EFFECTS_VOLUME,
                                          SETTING_MUSIC_MUTED, SETTING_VSYNC,        SETTING_BOARD};
constexpr int KNOWN_SETTING_COUNT = 6;
// The settings every file gets; the later ones are added only when they leave their default.
constexpr int ALWAYS_WRITTEN_COUNT = 4;
constexpr size_t MAX_FILE_SIZE = 64 * 1024;  // a settings file is a few lines; more is not ours
constexpr const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// Whether a change waits to be written, and when the file was last written (clock milliseconds).
struct SaveTimer {
    bool pending = false;
    bool written = false;  // false until the first write of the run
    uint32_t lastWriteMs = 0;
};
SaveTimer saveTimer;

// Why this run's changes stay in memory (a file that is there but could not be read is never written
// over: it may hold the player's keys), and whether the player has been told that a save failed.
struct SaveBlock {
    bool blocked = false;
    std::string shortWhy;  // for the notice; stderr was told the whole reason at start-up
    bool toldOnScreen = false;
    bool toldFailure = false;
};
SaveBlock saveBlock;

void noticeOnce(const std::string& text) {
    if (saveBlock.toldOnScreen) return;
    saveBlock.toldOnScreen = true;
    showNotice(text.c_str(), platformMilliseconds());
}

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
    if (key == SETTING_WINDOW) {
        if (value == "fullscreen")
            s->fullScreen = true;
        else if (value == "window")
            s->fullScreen = false;
        else
            return false;
        return true;
    }
    if (key == SETTING_MUSIC_VOLUME) return parseVolume(value, &s->musicVolume);
    if (key == SETTING_EFFECTS_VOLUME) return parseVolume(value, &s->effectsVolume);
    if (key == SETTING_MUSIC_MUTED) return parseYesNo(value, &s->musicMuted);
    if (key == SETTING_BOARD) {
        // An address the game can send to, or nothing; a typo is said at start-up rather than sent to.
        const bool web = value.compare(0, 7, "http://") == 0 || value.compare(0, 8, "https://") == 0;
        if (!value.empty() && (!web || value.find_first_of(" \t") != std::string::npos)) return false;
        s->board = value;
        return true;
    }
    if (key == SETTING_VSYNC) {
        if (value == "on")
            s->vsync = true;
        else if (value == "off")
            s->vsync = false;
        else
            return false;
    }
    return true;
}

std::string valueOf(const std::string& key, const Settings& s) {
    if (key == SETTING_WINDOW) return s.fullScreen ? "fullscreen" : "window";
    if (key == SETTING_MUSIC_VOLUME) return std::to_string(s.musicVolume);
    if (key == SETTING_EFFECTS_VOLUME) return std::to_string(s.effectsVolume);
    if (key == SETTING_VSYNC) return s.vsync ? "on" : "off";
    if (key == SETTING_BOARD) return s.board;
    return s.musicMuted ? "yes" : "no";
}

bool isComment(const std::string& line) {
    std::string t = trim(line);
    return t.empty() || t[0] == '#' || t[0] == ';' || t[0] == '[';
}

// Whether a line is a section header, and whether that section is [keys] (any case, spaces inside).
bool isHeader(const std::string& line, bool* keys) {
    const std::string t = trim(line);
    if (t.empty() || t[0] != '[') return false;
    const size_t close = t.find(']');
    std::string name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    *keys = name == "keys";
    return true;
}

// Which known setting a line sets, whether or not its value is good: its index in KNOWN_SETTINGS, or -1.
int knownKeyOf(const std::string& line) {
    std::string key, value;
    if (isComment(line) || !splitLine(line, &key, &value)) return -1;
    for (int k = 0; k < KNOWN_SETTING_COUNT; ++k)
        if (key == KNOWN_SETTINGS[k]) return k;
    return -1;
}

// Applies `lines` over the defaults in `out`; `good[k]` tells whether known key k had a line it took.
void applyLines(const std::vector<std::string>& lines, Settings* out, bool good[KNOWN_SETTING_COUNT],
                std::vector<int32_t>* skipped) {
    for (int k = 0; k < KNOWN_SETTING_COUNT; ++k) good[k] = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (isComment(lines[i])) continue;
        std::string key, value;
        if (splitLine(lines[i], &key, &value) && applyKey(key, value, out)) {
            const int k = knownKeyOf(lines[i]);
            if (k >= 0) good[k] = true;
        } else if (skipped) {
            skipped->push_back(int32_t(i + 1));
        }
    }
}

void writePending() {
    saveTimer.pending = false;
    saveTimer.written = true;
    saveTimer.lastWriteMs = platformMilliseconds();
    if (saveBlock.blocked) {
        noticeOnce("Settings not saved: " + saveBlock.shortWhy);
        return;
    }
    std::string why;
    if (writeSettings(settingsPath(), settings, &why)) return;
    // Told once: a volume key held down would otherwise fill the terminal with the same line.
    if (saveBlock.toldFailure) return;
    saveBlock.toldFailure = true;
    std::fprintf(stderr, "zarvola: could not save the settings file %s: %s\n", settingsPath().c_str(),
                 why.c_str());
    noticeOnce("Settings could not be saved");
}

// Lines end as most of the file's do: a file written on Windows keeps CR LF throughout.
bool mostLinesEndInCr(const Settings& s) {
    size_t cr = 0, counted = 0;
    for (size_t i = 0; i < s.lines.size(); ++i) {
        if (s.lastLineUnended && i + 1 == s.lines.size()) break;
        cr += !s.lines[i].empty() && s.lines[i].back() == '\r';
        ++counted;
    }
    return cr * 2 > counted;
}

}  // namespace

std::string settingsPath() {
    return userSettingsPath();
}

Settings parseSettings(const std::string& fileText, std::vector<int32_t>* skipped,
                       std::vector<BindingProblem>* keyProblems) {
    Settings read;
    std::string text = fileText;
    if (text.compare(0, 3, BYTE_ORDER_MARK) == 0) {
        read.byteOrderMark = true;
        text.erase(0, 3);
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        read.lines.push_back(text.substr(start, end - start));
        read.lastLineUnended = end == text.size();
        start = end + 1;
    }
    bool good[KNOWN_SETTING_COUNT];
    applyLines(read.lines, &read, good, skipped);
    // The bindings: the "name = value" lines of the [keys] section that set no known setting (those
    // count wherever they stand, and a line that is no "name = value" was skipped above).
    std::vector<BindingLine> keyLines;
    bool inKeys = false;
    for (size_t i = 0; i < read.lines.size(); ++i) {
        bool keysHeader = false;
        std::string key, value;
        if (isHeader(read.lines[i], &keysHeader))
            inKeys = keysHeader;
        else if (inKeys && !isComment(read.lines[i]) && knownKeyOf(read.lines[i]) < 0 &&
                 splitLine(read.lines[i], &key, &value))
            keyLines.push_back({int32_t(i + 1), trim(read.lines[i])});
    }
    read.keys = readBindings(keyLines, keyProblems);
    return read;
}

std::string renderSettings(const Settings& s) {
    // What the lines say by themselves: a key whose value still holds keeps all its lines as they are.
    Settings inFile;
    bool good[KNOWN_SETTING_COUNT];
    applyLines(s.lines, &inFile, good, nullptr);
    bool keep[KNOWN_SETTING_COUNT], written[KNOWN_SETTING_COUNT] = {};
    for (int k = 0; k < KNOWN_SETTING_COUNT; ++k)
        keep[k] = good[k] && valueOf(KNOWN_SETTINGS[k], inFile) == valueOf(KNOWN_SETTINGS[k], s);
    const bool crlf = mostLinesEndInCr(s);
    const char* lineEnd = crlf ? "\r\n" : "\n";

    // The keys the file lacks go before its [keys] section, among the settings, or else at the end.
    std::string added;
    const Settings defaults;
    for (int k = 0; k < KNOWN_SETTING_COUNT; ++k) {
        bool inLines = false;
        for (const std::string& line : s.lines) inLines = inLines || knownKeyOf(line) == k;
        if (!keep[k] && !inLines &&
            (k < ALWAYS_WRITTEN_COUNT ||
             valueOf(KNOWN_SETTINGS[k], s) != valueOf(KNOWN_SETTINGS[k], defaults)))
            added += std::string(KNOWN_SETTINGS[k]) + " = " + valueOf(KNOWN_SETTINGS[k], s) + lineEnd;
    }
    size_t keysHeader = s.lines.size();
    for (size_t i = 0; i < s.lines.size() && keysHeader == s.lines.size(); ++i) {
        bool keys = false;
        if (isHeader(s.lines[i], &keys) && keys) keysHeader = i;
    }

    std::string text = s.byteOrderMark ? BYTE_ORDER_MARK : "";
    for (size_t i = 0; i < s.lines.size(); ++i) {
        if (i == keysHeader) text += added;
        const std::string& line = s.lines[i];
        const bool ownCr = !line.empty() && line.back() == '\r';
        const int k = knownKeyOf(line);
        if (k < 0 || keep[k]) {
            // The last line may have had no line end at all; it gets the file's.
            text += line + (i + 1 == s.lines.size() && s.lastLineUnended && crlf && !ownCr ? "\r\n" : "\n");
        } else if (!written[k]) {
            // The changed value takes the key's first line; the others would contradict it.
            text += std::string(KNOWN_SETTINGS[k]) + " = " + valueOf(KNOWN_SETTINGS[k], s) +
                    (ownCr || crlf ? "\r\n" : "\n");
            written[k] = true;
        }
    }
    if (keysHeader == s.lines.size()) text += added;
    return text;
}

SettingsReadResult readSettings(const std::string& path, Settings* out, std::vector<int32_t>* skipped,
                                std::vector<BindingProblem>* keyProblems, std::string* why) {
    *out = Settings();
    std::string unused;
    if (!why) why = &unused;
    why->clear();
    std::vector<uint8_t> bytes;
    // The loaders' reader: a FIFO or a device at the name is refused at once instead of waited on.
    const WholeFileResult read = readWholeFile(path.c_str(), &bytes);
    if (read != WHOLE_FILE_OK) {
        struct stat info;
        if (stat(path.c_str(), &info) != 0 && errno == ENOENT) return SETTINGS_MISSING;
        *why = read == WHOLE_FILE_TOO_LARGE                               ? "it is larger than 64 KiB"
               : read == WHOLE_FILE_OUT_OF_MEMORY                         ? "there was no memory to read it"
               : stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) ? "it is not a regular file"
                                                                          : "the game may not read it";
        return SETTINGS_DAMAGED;
    }
    const std::string text(bytes.begin(), bytes.end());
    if (text.size() > MAX_FILE_SIZE) {
        *why = "it is larger than 64 KiB";
        return SETTINGS_DAMAGED;
    }
    if (text.find('\0') != std::string::npos) {
        *why = "it holds a NUL byte, so it is no text file";
        return SETTINGS_DAMAGED;
    }
    *out = parseSettings(text, skipped, keyProblems);
    return SETTINGS_READ;
}

bool writeSettings(const std::string& path, const Settings& s, std::string* why) {
    std::string unused;
    if (!why) why = &unused;
    if (path.empty()) {
        *why = whyNoSettingsPath();
        return false;
    }
    if (!makeFoldersFor(path)) {
        *why = "its folder cannot be made";
        return false;
    }
    const std::string text = renderSettings(s);
    // A file the reader would refuse is not written: the old one stays, and still reads.
    if (text.size() > MAX_FILE_SIZE) {
        *why = "it would be larger than 64 KiB";
        return false;
    }
    // A crash while writing leaves the old file or the new one, never a part.
    return replaceFile(path, text.data(), text.size(), why);
}

void loadPlayerSettings() {
    saveBlock = SaveBlock();
    const std::string path = settingsPath();
    if (path.empty()) {
        saveBlock.blocked = true;
        saveBlock.shortWhy = "no folder to keep them in";
        std::fprintf(stderr, "zarvola: %s; settings will not be kept\n", whyNoSettingsPath().c_str());
        return;
    }
    // Files that saves stopped by a crash or a power cut left beside it.
    removeStaleTemporaries(path);
    std::vector<int32_t> skipped;
    std::vector<BindingProblem> keyProblems;
    std::string why;
    const SettingsReadResult result = readSettings(path, &settings, &skipped, &keyProblems, &why);
    if (result == SETTINGS_DAMAGED) {
        // Writing would replace the player's file, [keys] and all, with the defaults.
        saveBlock.blocked = true;
        saveBlock.shortWhy = "settings.ini unreadable";
        std::fprintf(stderr,
                     "zarvola: the settings file %s cannot be read (%s); using the defaults, and changes "
                     "will not be saved this time\n",
                     path.c_str(), why.c_str());
    }
    for (int32_t line : skipped)
        std::fprintf(stderr,
                     "zarvola: %s, line %d: \"%.60s\" is not a setting this game takes; line skipped\n",
                     path.c_str(), line, trim(settings.lines[size_t(line - 1)]).c_str());
    for (const BindingProblem& problem : keyProblems)
        std::fprintf(stderr, "zarvola: %s, line %d: \"%.60s\": %s\n", path.c_str(), problem.line,
                     trim(settings.lines[size_t(problem.line - 1)]).c_str(), problem.reason.c_str());
}

void savePlayerSettings() {
    saveTimer.pending = true;
    serviceSettingsSave();
}

void serviceSettingsSave() {
    if (!saveTimer.pending) return;
    if (saveTimer.written && platformMilliseconds() - saveTimer.lastWriteMs < SETTINGS_SAVE_INTERVAL_MS)
        return;
    writePending();
}

void finishPlayerSettings() {
    if (saveTimer.pending) writePending();
}
