// The player's settings file: window mode, music and effects volume, mute; plain "key = value" lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t VOLUME_STEPS = 10;  // volumes run from 0 to 10 tenths

struct Settings {
    bool fullScreen = true;
    int32_t musicVolume = VOLUME_STEPS;    // tenths of full volume
    int32_t effectsVolume = VOLUME_STEPS;  // tenths of full volume
    bool musicMuted = false;
    // The file's lines as read, so that keys and comments we do not know are written back as they were.
    std::vector<std::string> lines;
};

enum SettingsReadResult {
    SETTINGS_READ,     // the file was read
    SETTINGS_MISSING,  // no file yet: the defaults
    SETTINGS_DAMAGED,  // unreadable or not ours to understand: the defaults, and the file is left alone
};

// The player's settings; read by start-up, changed by the settings keys and the window toggle.
extern Settings settings;
// Where they live: $XDG_CONFIG_HOME/zarvola/settings.ini, or ~/.config/zarvola/settings.ini; empty
// when neither variable names a folder.
std::string settingsPath();
// Reads the file into `out`; anything but SETTINGS_READ leaves the defaults there.
SettingsReadResult readSettings(const std::string& path, Settings* out);
// Replaces the file in one step (a new file beside it, renamed over it), making its folder if need be.
bool writeSettings(const std::string& path, const Settings& settings);

// Start-up: reads the player's file into `settings`; a damaged one gets one line on stderr.
void loadPlayerSettings();
// Writes `settings` to the player's file after the player changed one; a failure gets one line on stderr.
void savePlayerSettings();
