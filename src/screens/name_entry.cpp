// Placeholder name entry until the screens land: collects characters, no screen yet.
#include "screens/name_entry.h"

#include "shell/game_state.h"
#include "shell/gl_window.h"

TextEntry nameEntry;

static char placeholderText[32];

void TextEntry::init() {
    buffer = placeholderText;
    length = 0;
    buffer[0] = 0;
}

void TextEntry::append(uint8_t character) {
    if (!buffer || length >= 19) return;
    buffer[length++] = char(character);
    buffer[length] = 0;
}

void TextEntry::backspace() {
    if (buffer && length > 0) buffer[--length] = 0;
}

const char* TextEntry::text() const { return buffer ? buffer : ""; }

void runNameEntryFrame() {
    nameEntryActive = 1;
    glWindow.overlayMode(1);
    glWindow.overlayMode(0);
    glWindow.swap();
}
