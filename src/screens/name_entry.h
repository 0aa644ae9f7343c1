// The name editor and the name-entry screen shown after a won race.
#pragma once

#include <cstdint>

#include "assets/bitmap_font.h"
#include "race/race_world.h"
#include "screens/buttons.h"

constexpr int32_t MAX_NAME_LENGTH = 19;

// The one-line editor of the player's name, fed by the window procedure with code page 1254 bytes.
class TextEntry {
public:
    TextEntry() = default;
    // The buffer belongs to the editor that made it; an editor is never copied.
    virtual ~TextEntry() { delete[] buffer; }
    TextEntry(const TextEntry&) = delete;
    TextEntry& operator=(const TextEntry&) = delete;

    // Makes the 20-byte buffer and empties it; once, at start-up.
    void init();
    // Adds one typed byte; ignored past 19 characters and for Backspace, Enter, Escape and the grave accent.
    void append(uint8_t character);
    // Drops the last character, if any.
    void backspace();
    const char* text() const;
    // Prints the text literally at (x, y), in the normal style.
    void draw(BitmapFont& font, float x, float y, int32_t windowHeight) const;

    char* buffer = nullptr;  // MAX_NAME_LENGTH characters and a terminator; kept for the whole run
};

// The editor; its text starts empty at start-up and is never cleared, so a second name entry
// opens with the name typed last.
extern TextEntry nameEntry;

// The name-entry screen: panel, prompt, the typed name, "OK" and the pointer; returns the player's choice.
ScreenRequest runNameEntryFrame(const RaceWorld& world, const FrameRecord& frame);
