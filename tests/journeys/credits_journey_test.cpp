// The credits panel as the menu shows it over the generated assets.
#include <gtest/gtest.h>

#include "journeys/journey.h"
#include "screens/pointer_path.h"

namespace {

class CreditsJourney : public JourneyTest {};

TEST_F(CreditsJourney, TheCreditsSayTheCarAndTheMusicWereMadeByOurOwnGenerator) {
    JournalBuilder j(1000, 20);
    PointerPath pointer(j);
    pointer.clickAt(800, 270);  // "Credits"
    j.frames(2);
    const int shown = j.frameCount() - 1;
    JourneyRun run = runJourney(j, {shown});
    ASSERT_EQ(run.pictures.count(shown), 1u);
    const Picture& menu = run.pictures[shown];
    // The panel at (60, 200): its heading, and the line 90 pixels below it, read from its third word
    // on, clear of the HUD's large "OYUNCU" over the line's start.
    EXPECT_GE(font.inkShown(menu, 60, 200, 1, "Zarvola:"), 0.97);
    EXPECT_GE(font.inkShown(menu, 60 + 80, 290, 1, "Modeli ve Muzik kendi uretecimizle yapilmistir"), 0.97);
    EXPECT_LT(font.inkShown(menu, 60 + 240, 290, 1, "google dan bulunmu\xFEtur :D"), 0.9);
}

}  // namespace
