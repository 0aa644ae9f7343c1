// Where the game keeps a player's settings on Windows: %APPDATA%\Zarvola, the counterpart of the XDG folder.
#pragma once

#include <string>

// The folder, made if it is missing; empty when the system names no application-data folder.
std::wstring win32SettingsFolder();
