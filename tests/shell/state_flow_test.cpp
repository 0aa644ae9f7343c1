// The state machine driven through the real loop by journals.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/gl_window.h"
#include "platform/script.h"
#include "render/render.h"
#include "screens/name_entry.h"
#include "shell/game_state.h"
#include "support/game_run.h"
#include "support/journal_builder.h"

TEST(StateFlow, FirstFrameIsMenuAndHeldEnterWaitsForRelease) {
    JournalBuilder j;
    j.frames(2).hold(SCAN_ENTER).frames(5).lift(SCAN_ENTER).frames(3);
    GameRun run = runGame(j.journal());
    ASSERT_EQ(run.statesBeforeFrame.size(), 10u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(run.statesBeforeFrame[i], MENU) << "frame " << i;
    // Frame 7 sees the release and sets NEW_RACE; frame 8 is the one-step state, frame 9 races.
    EXPECT_EQ(run.statesBeforeFrame[8], NEW_RACE);
    EXPECT_EQ(run.statesBeforeFrame[9], RACING);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(StateFlow, EscapePausesOnReleaseAndResumes) {
    JournalBuilder j;
    // Escape is held through race frames 4 to 6 and seen released in frame 7; then held in pause frame 10
    // and seen released in 11.
    j.tap(SCAN_ENTER).frames(2).tap(SCAN_ESCAPE, 3).frames(2).tap(SCAN_ESCAPE).frames(2);
    GameRun run = runGame(j.journal());
    const int32_t M = MENU, N = NEW_RACE, R = RACING, P = PAUSED;
    EXPECT_EQ(run.statesBeforeFrame, (std::vector<int32_t>{M, M, N, R, R, R, R, R, P, P, P, P, R, R}));
}

TEST(StateFlow, OneStepStatesDoNotSwapSoTheNextFrameSpansBoth) {
    // 20 ms per frame; the NEW_RACE frame draws nothing, so the first race frame's swap measures 40 ms.
    JournalBuilder j(1000, 20);
    j.tap(SCAN_ENTER).frames(3);
    std::vector<int> swappedFrames;
    float frameTimeSeenByFrame4 = 0;
    scriptOnSwap([&](int frame) {
        swappedFrames.push_back(frame);
        if (frame == 4) frameTimeSeenByFrame4 = glWindow.clock.frameTime;
    });
    GameRun run = runGame(j.journal());
    scriptOnSwap(nullptr);
    ASSERT_EQ(run.statesBeforeFrame[2], NEW_RACE);
    EXPECT_EQ(swappedFrames, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_NEAR(frameTimeSeenByFrame4, 0.04f, 1e-5f);
}

TEST(StateFlow, ClosingTheWindowEndsTheLoopAfterTheCurrentPass) {
    JournalBuilder j;
    j.tap(SCAN_ENTER).frames(3).close().frames(10);
    GameRun run = runGame(j.journal());
    // The close arrives before frame 5, which never runs.
    EXPECT_EQ(run.statesBeforeFrame.size(), 5u);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(StateFlow, TypedCharactersOutsideNameEntryAreDropped) {
    JournalBuilder j;
    // Typed in the menu, in a race and in the pause; Backspace's key-down too, which has nothing to drop.
    j.type("ab").frames(1).tap(SCAN_ENTER).frames(2).type("cd").backspace().frames(1);
    j.tap(SCAN_ESCAPE).type("ef").frames(2);
    GameRun run = runGame(j.journal());
    EXPECT_EQ(withoutRepeats(run.statesBeforeFrame), (std::vector<int32_t>{MENU, NEW_RACE, RACING, PAUSED}));
    EXPECT_EQ(nameEntryActive, 0);
    EXPECT_STREQ(nameEntry.text(), "");
}

TEST(StateFlow, ResizeChangesOnlyViewportAndKeepsTheOverlaySize) {
    JournalBuilder j;
    j.frames(1).resizeTo(640, 0).frames(1);
    GLint viewport[4] = {};
    GLfloat overlay[16] = {};
    scriptOnSwap([&](int frame) {
        if (frame != 1) return;
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The projection every 2D screen draws in, after the resize.
        renderOverlay(true);
        glGetFloatv(GL_PROJECTION_MATRIX, overlay);
        renderOverlay(false);
    });
    runGame(j.journal());
    scriptOnSwap(nullptr);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 1);  // a height of 0 becomes 1
    EXPECT_EQ(glWindow.width, 1024);
    EXPECT_EQ(glWindow.height, 768);
    // Still glOrtho(0, 1024, 0, 768, -10, 10): one unit per pixel of the 1024 by 768 layout.
    const GLfloat ortho[16] = {2.0f / 1024, 0, 0, 0, 0, 2.0f / 768, 0, 0, 0, 0, -0.1f, 0, -1, -1, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(overlay[i], ortho[i]) << "element " << i;
}
