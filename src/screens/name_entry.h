// The name editor and the name-entry screen shown after a won race.
#pragma once

#include <cstdint>

// The text the player types; its buffer is made by init at start-up.
class TextEntry {
public:
    void init();
    void append(uint8_t character);
    void backspace();
    const char* text() const;

    char* buffer = nullptr;
    int32_t length = 0;
};

extern TextEntry nameEntry;

void runNameEntryFrame();
