// Conversions the platform makes before the game sees input: key numbers and typed text.
#pragma once

#include <cstdint>
#include <string>

// The DirectInput-style scan code for an SDL scancode (USB usage number), or 0 for keys the game has no use
// for.
int dikFromSdlScancode(int sdlScancode);
// Turns UTF-8 text into code page 1254 bytes; characters 1254 lacks are dropped.
std::string utf8ToCp1254(const char* utf8);
// Turns the game's code page 1254 text into UTF-8 for the system's message boxes.
std::string cp1254ToUtf8(const char* text);
