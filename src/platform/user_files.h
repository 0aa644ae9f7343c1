// The files the game keeps for the player: where the settings live, and replacing a file so that no
// crash can leave it half written. Each system does both its own way.
#pragma once

#include <cstddef>
#include <string>

// The settings file's full path: $XDG_CONFIG_HOME/zarvola/settings.ini (an absolute XDG_CONFIG_HOME
// only), else ~/.config/zarvola/settings.ini; %APPDATA%\Zarvola\settings.ini on Windows. Empty when the
// system names no such place. Nothing is made on disk.
std::string userSettingsPath();

// Makes every missing folder on the way to the file at `path`. False when one cannot be made.
bool makeFoldersFor(const std::string& path);

// Puts `size` bytes at `path`. They are written beside it (at `path`.new, made afresh, never through a
// link), put on the disk, and only then take the name, so a crash, a full disk or a power cut leaves the
// old file or the new one whole, never a part. The new file keeps the old one's permissions; a first
// one is readable by everyone. False, with the old file untouched and no leftover, when any step fails.
bool replaceFile(const std::string& path, const void* data, size_t size);
