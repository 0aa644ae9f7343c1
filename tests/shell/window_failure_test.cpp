// Start-up failures of the window and its context, and the missing-extension path.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/common/sdl_display.h"
#include "platform/gl_window.h"
#include "platform/script.h"
#include "render/render.h"
#include "shell/game_state.h"
#include "shell/lighting.h"
#include "shell/startup.h"
#include "support/game_run.h"
#include "support/journal_builder.h"

namespace {

// One box as the game should show it.
struct Box {
    std::string text;
    // True when the game's window owned the box: false while no window exists, and true once one
    // does.
    bool owned;
    std::string caption;
    MessageIcon icon;
    MessageButtons buttons;
};

// One parameter row: the start-up step the script makes fail, the answer given to every box, and
// the boxes expected in their order. The name labels the generated test.
struct FailureCase {
    const char* name;
    ScriptFailure failure;
    MessageAnswer answer;
    std::vector<Box> expected;
};

// Lets googletest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowFailure : public ::testing::TestWithParam<FailureCase> {};

// Asked when full screen cannot be opened. A Yes goes straight to the final box, while a No first
// adds FULL_SCREEN_CLOSING.
const Box FULL_SCREEN_QUESTION = {"Tam Ekran acilamiyor program kapatilacak!", false, "Hata",
                                  MESSAGE_ICON_WARNING, MESSAGE_BUTTONS_YES_NO};
const Box FULL_SCREEN_CLOSING = {"Program kapatilacak!", false, "ERROR", MESSAGE_ICON_ERROR,
                                 MESSAGE_BUTTONS_OK};

// The plain OK warning most failures show. The caption defaults to the window title start-up
// passes; the full-screen cases pass an empty one.
Box warning(const char* text, bool owned, const char* caption = "Araba Model Test") {
    return {text, owned, caption, MESSAGE_ICON_WARNING, MESSAGE_BUTTONS_OK};
}

}  // namespace

// Each case fails one start-up step, fixes the answer to every box and runs a short journal. The
// game must quit before any frame and show exactly the expected boxes in order.
TEST_P(WindowFailure, ShowsItsMessagesThenProgramAcilamadi) {
    const FailureCase& c = GetParam();
    scriptFailAt(c.failure);
    scriptSetMessageAnswer(c.answer);
    JournalBuilder j;
    j.frames(5);
    GameRun run = runGame(j.journal());
    // A start-up that fails still ends the process with code 0.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.statesBeforeFrame.empty());  // no frame runs
    const std::vector<RecordedMessage>& shown = scriptMessages();
    // Checked first so that the loop below never indexes past the expected boxes.
    ASSERT_EQ(shown.size(), c.expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        const Box& box = c.expected[i];
        EXPECT_EQ(shown[i].text, box.text) << i;
        EXPECT_EQ(shown[i].owned, box.owned) << box.text;
        EXPECT_EQ(shown[i].caption, box.caption) << box.text;
        EXPECT_EQ(shown[i].icon, box.icon) << box.text;
        // Each field is compared on its own, with the box text as label, so a mismatch names the
        // box it belongs to.
        EXPECT_EQ(shown[i].buttons, box.buttons) << box.text;
    }
}

// The lambda gives each instance its case's name, for example Cases/WindowFailure.fullScreenNo.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFailure,
    ::testing::Values(
        FailureCase{"window",
                    SCRIPT_FAIL_WINDOW,
                    MESSAGE_ANSWER_YES,
                    {warning("Pencere olu\xFEturulamadi.", false), warning("Program acilamadi!", false)}},
        // The window exists when its context fails: from then on it owns the boxes.
        FailureCase{"context",
                    SCRIPT_FAIL_CONTEXT,
                    MESSAGE_ANSWER_YES,
                    {warning("OpenGL rendering context olusturulamadi!", true),
                     warning("Giris degerleri girilemedi.", true), warning("Program acilamadi!", true)}},
        // The full-screen check comes before the title is stored: the last box has an empty caption.
        FailureCase{"fullScreenYes",
                    SCRIPT_FAIL_FULL_SCREEN,
                    MESSAGE_ANSWER_YES,
                    {FULL_SCREEN_QUESTION, warning("Program acilamadi!", false, "")}},
        FailureCase{"fullScreenNo",
                    SCRIPT_FAIL_FULL_SCREEN,
                    MESSAGE_ANSWER_NO,
                    {FULL_SCREEN_QUESTION, FULL_SCREEN_CLOSING, warning("Program acilamadi!", false, "")}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// What the system's box reports becomes the game's answer: a question closed from its title bar is a No.
TEST(MessageBoxAnswer, ClosingAQuestionWithoutAButtonIsNo) {
    // shown tells whether the system box appeared, and buttonId is what it returned. The value -1
    // means no button was pressed.
    struct Case {
        const char* what;
        bool shown;
        int buttonId;
        MessageButtons buttons;
        MessageAnswer answer;
    };
    const Case cases[] = {
        {"Yes clicked", true, MESSAGE_ANSWER_YES, MESSAGE_BUTTONS_YES_NO, MESSAGE_ANSWER_YES},
        {"No clicked", true, MESSAGE_ANSWER_NO, MESSAGE_BUTTONS_YES_NO, MESSAGE_ANSWER_NO},
        {"question closed from the title bar", true, -1, MESSAGE_BUTTONS_YES_NO, MESSAGE_ANSWER_NO},
        {"OK clicked", true, MESSAGE_ANSWER_OK, MESSAGE_BUTTONS_OK, MESSAGE_ANSWER_OK},
        {"notice closed from the title bar", true, -1, MESSAGE_BUTTONS_OK, MESSAGE_ANSWER_OK},
        // No box at all (no display): the game goes on, as the platform promises.
        {"question not shown", false, -1, MESSAGE_BUTTONS_YES_NO, MESSAGE_ANSWER_YES},
        {"notice not shown", false, -1, MESSAGE_BUTTONS_OK, MESSAGE_ANSWER_OK},
    };
    // Each row goes straight through messageBoxAnswer. Id -1 on a shown Yes/No box gives No, but
    // the same id with shown false gives Yes.
    for (const Case& c : cases)
        EXPECT_EQ(messageBoxAnswer(c.shown, c.buttonId, c.buttons), c.answer) << c.what;
}

// The real driver without the extension: Mesa leaves it out of the string it reports.
TEST(MissingExtension, IsReportedOnceAndTheGameEndsBeforeItsFirstFrame) {
    // Mesa reads this override when the context is created, so it is set before runGame opens the
    // window. The leading minus removes the extension.
    ASSERT_EQ(setenv("MESA_EXTENSION_OVERRIDE", "-GL_ARB_multitexture", 1), 0);
    JournalBuilder j;
    GameRun run = runGame(j.frames(3).journal());
    // Unset straight after the run so that later tests get the driver's full extension list.
    unsetenv("MESA_EXTENSION_OVERRIDE");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.statesBeforeFrame.empty()) << "the quit comes before the first frame";
    const std::vector<RecordedMessage>& shown = scriptMessages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].text, "Acilan extension :  \"GL_ARB_multitexture\" ekran kartinizca desteklenmiyor!");
    EXPECT_EQ(shown[0].caption, "Hata");
    EXPECT_EQ(shown[0].icon, MESSAGE_ICON_QUESTION);
    EXPECT_TRUE(shown[0].owned);
    int extensionBoxes = 0;
    bool fontLooked = false;  // the font's image is one of start-up's last loads
    for (const RecordedMessage& m : shown) {
        // Counts every box naming the extension, so a repeated report fails the count below.
        extensionBoxes += m.text.find("Acilan extension") != std::string::npos;
        fontLooked = fontLooked || m.text.find("doku/font.bmp") != std::string::npos;
    }
    EXPECT_EQ(extensionBoxes, 1);
    EXPECT_TRUE(fontLooked) << "start-up goes on after the message";
}

TEST(GlState, DepthTestIsOffUntilTheFirstReturnFromOverlay) {
    // Opens the window directly, without the game loop, so only the window setup and overlay calls
    // touch the GL state.
    ASSERT_TRUE(openGameWindow(1024, 768, "Araba Model Test", "GLWOY pencere"));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    renderOverlay(true);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    renderOverlay(false);
    // Only leaving overlay mode switches depth testing on.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 24);
}

TEST(GlState, ClearColourFillsTheFrame) {
    ASSERT_TRUE(openGameWindow(1024, 768, "Araba Model Test", "GLWOY pencere"));
    // The centre pixel of the read-back frame stands for the whole clear.
    renderClear(false, true);
    Picture p = scriptReadPicture();
    ASSERT_EQ(p.width, 1024);
    ASSERT_EQ(p.height, 768);
    const uint8_t* px = p.at(512, 384);
    // 128, 153 and 204 are 0.5, 0.6 and 0.8 times 255 rounded; a tolerance of 1 allows for the
    // driver's rounding.
    EXPECT_NEAR(px[0], 128, 1);
    EXPECT_NEAR(px[1], 153, 1);
    EXPECT_NEAR(px[2], 204, 1);
}
