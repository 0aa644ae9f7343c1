// The name editor and the name-entry screen: panel, prompt, text field, "OK" and the cursor.
#include "screens/name_entry.h"

#include <cstring>

#include "assets/screen_sprites.h"
#include "race/race_world.h"
#include "render/render.h"
#include "screens/buttons.h"
#include "screens/high_score.h"
#include "screens/hud.h"
#include "screens/pointer.h"

// The one name editor: init makes its buffer, and the window procedure feeds it bytes while name
// entry is active. Each frame of the screen copies the race's checkpoint tally and cash into the
// high score, draws the screen, then copies the typed text into the record.
TextEntry nameEntry;

void TextEntry::init() {
    // The buffer is made only once; a later init just empties it.
    if (!buffer) buffer = new char[MAX_NAME_LENGTH + 1];
    buffer[0] = 0;
}

void TextEntry::append(uint8_t character) {
    if (!buffer) return;
    const size_t length = std::strlen(buffer);
    // Checked first, so a full name ignores every byte. At 18 characters the byte goes to index 18
    // and the terminator to 19, the buffer's last slot.
    if (length >= size_t(MAX_NAME_LENGTH)) return;
    if (character == 8 || character == 13 || character == 27 || character == '`') return;
    buffer[length] = char(character);
    buffer[length + 1] = 0;
}

void TextEntry::backspace() {
    if (!buffer) return;
    const size_t length = std::strlen(buffer);
    if (length > 0) buffer[length - 1] = 0;
}

// Before init there is no buffer, and the empty string lets draw and the record copy still work.
const char* TextEntry::text() const {
    return buffer ? buffer : "";
}

void TextEntry::draw(BitmapFont& font, float x, float y, int32_t windowHeight) const {
    font.print(windowHeight, x, y, NORMAL_TEXT, 0.0f, text());
}

ScreenRequest runNameEntryFrame(const RaceWorld& world, const FrameRecord& frame) {
    ScreenRequest request;
    highScore.checkPoints = world.raceClock.checkpointTally;
    highScore.cash = world.raceClock.cash;
    renderOverlay(true);
    drawPanel(frame, 50.0f, 50.0f, 920.0f, 660.0f);
    printLine(frame, 70.0f, 70.0f, NORMAL_TEXT, "High Score ! : ");
    printLine(frame, 150.0f, 150.0f, NORMAL_TEXT, "Player name: ");
    if (drawButton(frame, "OK", 700.0f, 650.0f)) performAction(ACTION_SAVE, request);
    drawPanel(frame, 220.0f, 170.0f, 300.0f, 50.0f);
    nameEntry.draw(bitmapFont, 250.0f, 200.0f, frame.height);
    drawFinalStandings(world, frame, 150.0f, 270.0f);
    drawPointer(frame);
    renderOverlay(false);
    // Copied after the screen is drawn, so the record matches the text printed in this frame.
    copyNameIntoRecord(nameEntry.text());
    return request;
}
