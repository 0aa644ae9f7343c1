// The files the game keeps for the player: where the settings live, and replacing a file so that no
// crash can leave it half written. Each system does both its own way.
#pragma once

#include <cstddef>
#include <string>

// The settings file's full path: $XDG_CONFIG_HOME/zarvola/settings.ini, else
// $HOME/.config/zarvola/settings.ini; %APPDATA%\Zarvola\settings.ini on Windows. A variable that holds
// a relative path counts as unset. Empty when the system names no such place. Nothing is made on disk.
std::string userSettingsPath();

// The folder of the files the game keeps for the player besides the settings (the record board's outbox,
// the journals of the runs it sends): $XDG_DATA_HOME/zarvola, else $HOME/.local/share/zarvola;
// %LOCALAPPDATA%\Zarvola on Windows. Empty when the system names none. Nothing is made on disk.
std::string userDataFolder();

// Makes every missing folder on the way to the file at `path`. False when one cannot be made.
bool makeFoldersFor(const std::string& path);

// Puts `size` bytes at `path`. They are written beside it, under a temporary name of this call's own
// (made afresh, never through a link), put on the disk, and only then take the name, so a crash, a full
// disk or a power cut leaves the old file or the new one whole, never a part; of two saves at once, each
// writes a whole file and the later rename wins. A link at `path` is followed (on POSIX systems): its
// target gets the new bytes and the link stays. Only a regular file is replaced, or a missing one made in
// a folder that is there: a folder, a FIFO or a device at the name (or at the link's end) is left alone.
// The new file keeps the old one's permissions; a first one is readable by everyone. False, with the old
// file untouched, no leftover and a short reason in `why`, when any step fails.
bool replaceFile(const std::string& path, const void* data, size_t size, std::string* why = nullptr);

// Removes what replaceFile's saves of `path` left when they were stopped between the write and the
// rename: files beside it (beside its link's target) under its temporary names, unchanged for a minute.
void removeStaleTemporaries(const std::string& path);

// Why userSettingsPath is empty, for the player: which variable names no usable folder.
std::string whyNoSettingsPath();
