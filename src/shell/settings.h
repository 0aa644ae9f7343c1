// The player's settings file: window mode, music and effects volume, mute, vertical sync, the record
// board; plain
// "key = value" lines, and under a [keys] header "action = Input, Input" lines that rebind the controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/bindings.h"

constexpr int32_t VOLUME_STEPS = 10;  // volumes run from 0 to 10 tenths
// Changes that come quicker than this (a volume key held down) are written together, so that the
// frames do not wait for the disk at every step.
constexpr uint32_t SETTINGS_SAVE_INTERVAL_MS = 500;

struct Settings {
    bool fullScreen = true;
    int32_t musicVolume = VOLUME_STEPS;    // tenths of full volume
    int32_t effectsVolume = VOLUME_STEPS;  // tenths of full volume
    bool musicMuted = false;
    bool vsync = true;  // swaps wait for the screen's refresh, where the driver offers that
    // The record board that won races are sent to (http:// or https://), or empty: nothing leaves the
    // machine. The game never changes it.
    std::string board;
    Bindings keys = defaultBindings();  // the [keys] section over the defaults; the game never writes it
    // The file's lines as read, without their '\n', so that keys and comments we do not know are written
    // back as they were.
    std::vector<std::string> lines;
    bool byteOrderMark = false;    // the file began with UTF-8's byte-order mark, which is written back
    bool lastLineUnended = false;  // the file's last line had no line end; it gets one when written
};

enum SettingsReadResult {
    SETTINGS_READ,     // the file was read (lines it could not use are skipped)
    SETTINGS_MISSING,  // no file yet: the defaults
    SETTINGS_DAMAGED,  // there but unreadable or not text: the defaults, and the file is left alone
};

// The player's settings; read by start-up, changed by the settings keys and the window toggle.
extern Settings settings;
// Where they live: $XDG_CONFIG_HOME/zarvola/settings.ini, or ~/.config/zarvola/settings.ini; empty
// when neither variable names a folder.
std::string settingsPath();

// What a settings file's text says. A line it cannot use (a known key with a value it does not take,
// or a line that is no "key = value") is skipped, and its number, counted from 1, goes to `skipped`.
// The "name = value" lines after a [keys] header, up to the next header, that set no known key are
// bindings (readBindings); the ones the table cannot take go to `keyProblems`.
Settings parseSettings(const std::string& text, std::vector<int32_t>* skipped,
                       std::vector<BindingProblem>* keyProblems = nullptr);
// The text of the file for `settings`: every line kept byte for byte, except that a known key whose
// value changed is written as "key = value" in place of its first line (its other lines go), and a key
// the file lacks is added before the [keys] header, or at the end when there is none (vsync only when it
// is off). A known key counts in any section, [keys] too. When most lines end in CR LF, the lines the
// game writes do too, and so does a last line that had no line end.
std::string renderSettings(const Settings& settings);

// Reads the file into `out` (a regular file of a settings file's size only; never waits on a pipe);
// anything but SETTINGS_READ leaves the defaults there. For SETTINGS_DAMAGED, `why` says what is wrong.
SettingsReadResult readSettings(const std::string& path, Settings* out,
                                std::vector<int32_t>* skipped = nullptr,
                                std::vector<BindingProblem>* keyProblems = nullptr,
                                std::string* why = nullptr);
// Replaces the file in one step (a new file beside it, renamed over it), making its folder if need be.
// False, with the reason in `why`, when it was not written.
bool writeSettings(const std::string& path, const Settings& settings, std::string* why = nullptr);

// Start-up: removes what stopped saves left beside the file, and reads it into `settings`; each skipped
// line, each [keys] line the binding table cannot take, a damaged file, or no place for the file, gets
// one line on stderr. A file that is there but could not be read is never written over this run:
// changes stay in memory, and the first one says so on screen.
void loadPlayerSettings();
// The player changed a setting: written at once, or, within SETTINGS_SAVE_INTERVAL_MS of the last write,
// by serviceSettingsSave once that time is up. The first failure of the run gets one line on stderr and
// the notice.
void savePlayerSettings();
// Once per frame: writes a change that has waited its time.
void serviceSettingsSave();
// At exit: writes a change that is still waiting.
void finishPlayerSettings();
