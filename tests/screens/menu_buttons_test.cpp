// The menu's buttons and panels, rendered for real: when a button lights, when it acts, what the panel shows.
#include <gtest/gtest.h>

#include "screens/menu_screens.h"
#include "screens/pointer_path.h"
#include "screens/screen_run.h"

namespace {

// A pixel inside a button but clear of its label.
Rgb buttonLook(const Picture& picture, int x, int y) {
    return pixelAt(picture, x + 190, y + 5);
}

// Which information panel a menu picture shows, told by lines only that panel prints (the solid
// font turns every text into a white bar): the high score's "Player name" line at y 300 and the
// credits' engine line at y 500. -1 when the picture fits none.
int panelShown(const Picture& picture) {
    const bool highScoreLine = pixelAt(picture, 180, 292) == WHITE;
    const bool creditsLine = pixelAt(picture, 180, 492) == WHITE;
    if (highScoreLine && !creditsLine) return MENU_PANEL_HIGH_SCORE;
    if (creditsLine && !highScoreLine) return MENU_PANEL_CREDITS;
    if (!highScoreLine && !creditsLine) return MENU_PANEL_INFO;
    return -1;
}

}  // namespace

TEST(MenuButtons, LightOneFrameAfterThePointerArrives) {
    TempFolder folder;
    JournalBuilder j;
    PointerPath pointer(j);
    j.frames(1);
    pointer.moveTo(800, 200);  // frame 1 moves the pointer onto "New Game"
    j.frames(2);
    ScreenRun r = runScreens(j, {0, 1, 2, 3});
    ASSERT_EQ(r.pictures.size(), 4u);
    EXPECT_EQ(buttonLook(r.pictures[0], 710, 180), BUTTON_COLOUR);
    // The buttons test where the cursor was drawn at the end of the frame before.
    EXPECT_EQ(buttonLook(r.pictures[1], 710, 180), BUTTON_COLOUR);
    EXPECT_EQ(buttonLook(r.pictures[2], 710, 180), BUTTON_HOT_COLOUR);
    EXPECT_EQ(buttonLook(r.pictures[3], 710, 180), BUTTON_HOT_COLOUR);
    EXPECT_EQ(buttonLook(r.pictures[3], 710, 250), BUTTON_COLOUR)
        << "only the button under the pointer lights";
}

TEST(MenuButtons, AnEdgeOfTheButtonIsOutside) {
    struct Case {
        int x, y;
        bool lit;
    };
    // "New Game" spans x 710..910 and y 180..230, all four edges strict.
    const Case cases[] = {
        {710, 200, false}, {711, 200, true}, {910, 200, false}, {909, 200, true},
        {800, 180, false}, {800, 181, true}, {800, 230, false}, {800, 229, true},
    };
    TempFolder folder;
    JournalBuilder j;
    PointerPath pointer(j);
    std::vector<int> checkedFrames;
    for (const Case& c : cases) {
        pointer.moveTo(c.x, c.y);
        j.frames(1);
        checkedFrames.push_back(j.frameCount() - 1);
    }
    ScreenRun r = runScreens(j, std::set<int>(checkedFrames.begin(), checkedFrames.end()));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(buttonLook(r.pictures[checkedFrames[i]], 710, 180),
                  c.lit ? BUTTON_HOT_COLOUR : BUTTON_COLOUR)
            << "pointer at (" << c.x << ", " << c.y << ")";
    }
    for (int32_t state : r.statesBeforeFrame) EXPECT_EQ(state, MENU) << "no click, no race";
}

TEST(MenuButtons, AHeldClickActsInEveryFrameAndOnceMoreOnRelease) {
    TempFolder folder;
    JournalBuilder j;
    PointerPath pointer(j);
    pointer.moveTo(800, 340);  // "High Score"
    j.frames(1);
    const int firstHeld = j.frameCount();
    j.holdMouse(0).frames(4).liftMouse(0).frames(3);
    std::vector<int32_t> panelAfterFrame;
    // Every frame starts with a panel no button sets, so each 0 seen after a frame is that frame's click.
    ScreenRun r = runScreens(j, {}, [&](int frame) {
        if (frame > 0) panelAfterFrame.push_back(menuPanel);
        menuPanel = MenuPanel(7);
    });
    panelAfterFrame.push_back(menuPanel);
    ASSERT_EQ(int(panelAfterFrame.size()), j.frameCount());
    for (int f = 0; f < j.frameCount(); ++f) {
        // Held for four frames, then the frame of the release still counts.
        const bool clicked = f >= firstHeld && f <= firstHeld + 4;
        EXPECT_EQ(panelAfterFrame[f], clicked ? MENU_PANEL_HIGH_SCORE : 7) << "frame " << f;
    }
}

TEST(MenuButtons, APressHeldFromElsewhereSwitchesThePanelAsThePointerSweepsTheColumn) {
    TempFolder folder;
    JournalBuilder j;
    PointerPath pointer(j);
    j.holdMouse(0).frames(2);
    const int stops[] = {270, 340, 410};  // "Credits", "High Score", "info-(Turkish)"
    std::vector<int> shown;
    for (int y : stops) {
        pointer.moveTo(800, y);
        j.frames(2);
        shown.push_back(j.frameCount() - 1);
    }
    j.liftMouse(0).frames(1);
    ScreenRun r = runScreens(j, std::set<int>(shown.begin(), shown.end()));
    // The panel switches in the frame after the pointer arrives and shows from the frame after that.
    EXPECT_EQ(panelShown(r.pictures[shown[0]]), MENU_PANEL_CREDITS);
    EXPECT_EQ(panelShown(r.pictures[shown[1]]), MENU_PANEL_HIGH_SCORE);
    EXPECT_EQ(panelShown(r.pictures[shown[2]]), MENU_PANEL_INFO);
    EXPECT_EQ(menuPanel, MENU_PANEL_INFO);
}

TEST(MenuButtons, TheMenuOpensOnTheInfoPanelWithTheButtonsAtRest) {
    TempFolder folder;
    JournalBuilder j;
    j.frames(1);
    ScreenRun r = runScreens(j, {0});
    const Picture& p = r.pictures[0];
    EXPECT_EQ(panelShown(p), MENU_PANEL_INFO);
    EXPECT_EQ(pixelAt(p, 65, 198), WHITE) << "the info line at (60, 200)";
    for (int y : {180, 250, 320, 390, 460})
        EXPECT_EQ(buttonLook(p, 710, y), BUTTON_COLOUR) << "button at y " << y;
    // The panel multiplies the picture behind it: darker than the clear colour, which shows outside it.
    const Rgb outside = pixelAt(p, 30, 600);
    const Rgb inside = pixelAt(p, 400, 520);
    EXPECT_LT(inside.b, outside.b - 40);
    EXPECT_LT(inside.r, outside.r - 40);
}
