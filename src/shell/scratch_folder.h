// A folder of a replay's own, so that a replayed run never writes over the player's settings or record.
#pragma once

#include <filesystem>
#include <string>

// A new, empty folder of the replay's own in the system's temporary folder; empty (with `why`) when none
// can be made.
std::filesystem::path makeScratchFolder(std::string* why);
// Makes `scratch` the working folder and the settings folder, its doku/ standing for the current folder's
// doku/ (assets linked, the record copied). False, with `why`, when it cannot.
bool enterScratchFolder(const std::filesystem::path& scratch, std::string* why);
