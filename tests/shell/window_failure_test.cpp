// Start-up failures of the window and its context, and the missing-extension path.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/gl_window.h"
#include "platform/script.h"
#include "shell/game_state.h"
#include "shell/lighting.h"
#include "support/game_run.h"
#include "support/journal_builder.h"

namespace {
std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const RecordedMessage& m : scriptMessages()) out.push_back(m.text);
    return out;
}

struct FailureCase {
    const char* name;
    ScriptFailure failure;
    MessageAnswer answer;
    std::vector<std::string> expected;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowFailure : public ::testing::TestWithParam<FailureCase> {};
}  // namespace

TEST_P(WindowFailure, ShowsItsMessagesThenProgramAcilamadi) {
    const FailureCase& c = GetParam();
    scriptFailAt(c.failure);
    scriptSetMessageAnswer(c.answer);
    JournalBuilder j;
    j.frames(5);
    GameRun run = runGame(j.journal());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.statesBeforeFrame.empty());  // no frame runs
    EXPECT_EQ(texts(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFailure,
    ::testing::Values(FailureCase{"window",
                                  SCRIPT_FAIL_WINDOW,
                                  MESSAGE_ANSWER_YES,
                                  {"Pencere olu\xFEturulamadi.", "Program acilamadi!"}},
                      FailureCase{"context",
                                  SCRIPT_FAIL_CONTEXT,
                                  MESSAGE_ANSWER_YES,
                                  {"OpenGL rendering context olusturulamadi!", "Giris degerleri girilemedi.",
                                   "Program acilamadi!"}},
                      FailureCase{"fullScreenYes",
                                  SCRIPT_FAIL_FULL_SCREEN,
                                  MESSAGE_ANSWER_YES,
                                  {"Tam Ekran acilamiyor program kapatilacak!", "Program acilamadi!"}},
                      FailureCase{"fullScreenNo",
                                  SCRIPT_FAIL_FULL_SCREEN,
                                  MESSAGE_ANSWER_NO,
                                  {"Tam Ekran acilamiyor program kapatilacak!", "Program kapatilacak!",
                                   "Program acilamadi!"}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(WindowFailureDetail, OwnersCaptionsAndIcons) {
    scriptFailAt(SCRIPT_FAIL_CONTEXT);
    JournalBuilder j;
    runGame(j.frames(1).journal());
    const auto& m = scriptMessages();
    ASSERT_EQ(m.size(), 3u);
    for (const RecordedMessage& msg : m) {
        EXPECT_TRUE(msg.owned);  // the window exists when the context fails
        EXPECT_EQ(msg.caption, "Araba Model Test");
        EXPECT_EQ(msg.icon, MESSAGE_ICON_WARNING);
    }
}

TEST(MissingExtension, IsReportedOnceAndTheGameEndsBeforeItsFirstFrame) {
    ASSERT_TRUE(glWindow.create(1024, 768, "Araba Model Test", "GLWOY pencere"));
    scriptClearMessages();
    JournalBuilder j;
    scriptLoad(j.frames(3).journal());
    requireExtension("GL_ZARVOLA_no_such_extension");
    requireExtension("GL_ARB_multitexture");
    ASSERT_EQ(scriptMessages().size(), 1u);
    EXPECT_EQ(scriptMessages()[0].text,
              "Acilan extension :  \"GL_ZARVOLA_no_such_extension\" ekran kartinizca desteklenmiyor!");
    EXPECT_EQ(scriptMessages()[0].caption, "Hata");
    EXPECT_EQ(scriptMessages()[0].icon, MESSAGE_ICON_QUESTION);
    WindowEvent e;
    ASSERT_TRUE(platformPollEvent(&e));
    EXPECT_EQ(e.type, WINDOW_EVENT_QUIT);
}

TEST(GlState, DepthTestIsOffUntilTheFirstReturnFromOverlay) {
    ASSERT_TRUE(glWindow.create(1024, 768, "Araba Model Test", "GLWOY pencere"));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    glWindow.overlayMode(1);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    glWindow.overlayMode(0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 24);
}

TEST(GlState, ClearColourFillsTheFrame) {
    ASSERT_TRUE(glWindow.create(1024, 768, "Araba Model Test", "GLWOY pencere"));
    glWindow.clear(false, true);
    Picture p = scriptReadPicture();
    ASSERT_EQ(p.width, 1024);
    ASSERT_EQ(p.height, 768);
    const uint8_t* px = p.at(512, 384);
    EXPECT_NEAR(px[0], 128, 1);
    EXPECT_NEAR(px[1], 153, 1);
    EXPECT_NEAR(px[2], 204, 1);
}
