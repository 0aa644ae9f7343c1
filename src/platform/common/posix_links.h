// Paths through symbolic links on a POSIX file system (Linux's, and the browser's in-memory one), for
// the saves that replace a file.
#pragma once

#include <string>

// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string folderOf(const std::string& path);

// The file a link at `path` finally names (the path itself when it is no link), so that a link the player
// or the page made keeps pointing at the file that holds the new bytes. Empty for a loop of links.
std::string followLinks(std::string path);
