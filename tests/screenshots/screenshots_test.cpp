// Every screen with the generated assets, walked through by one journal; the pictures go to $ZARVOLA_SHOTS.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "race/opponents.h"
#include "race/taxi.h"
#include "scene/camera.h"
#include "screens/high_score.h"
#include "screens/menu_screens.h"
#include "shell/game_state.h"
#include "support/journal_builder.h"
#include "support/test_art.h"

namespace {

// Carries the pointer to a pixel: the doubled part of a long move in one frame, then single counts.
class Pointer {
public:
    explicit Pointer(JournalBuilder& journal) : journal(journal) {}
    void moveTo(int x, int y) {
        int dx = x - px, dy = y - py;
        const int bigX = std::abs(dx / 2) > 6 ? dx / 2 : 0;
        const int bigY = std::abs(dy / 2) > 6 ? dy / 2 : 0;
        if (bigX || bigY) journal.moveMouse(bigX, bigY).frames(1);
        dx -= 2 * bigX;
        dy -= 2 * bigY;
        while (dx || dy) {
            const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
            journal.moveMouse(sx, sy).frames(1);
            dx -= sx;
            dy -= sy;
        }
        px = x;
        py = y;
    }
    void click(int x, int y) {
        moveTo(x, y);
        journal.frames(1).holdMouse(0).frames(1).liftMouse(0).frames(1);
    }

private:
    JournalBuilder& journal;
    int px = 0, py = 0;
};

size_t distinctColours(const Picture& p) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        colours.insert(uint32_t(p.rgb[i]) << 16 | uint32_t(p.rgb[i + 1]) << 8 | p.rgb[i + 2]);
    return colours.size();
}

// The needle is drawn pure red, unlit and untextured, in the lower right quarter.
bool showsNeedle(const Picture& p) {
    for (int y = p.height / 2; y < p.height; ++y)
        for (int x = p.width / 2; x < p.width; ++x)
            if (pixelAt(p, x, y) == (Rgb{255, 0, 0})) return true;
    return false;
}

}  // namespace

TEST(Screenshots, EveryScreenWithTheGeneratedAssets) {
    const char* assets = std::getenv("ZARVOLA_ASSETS");
    if (!assets || !std::filesystem::is_directory(assets)) GTEST_SKIP() << "no generated asset folder";
    TempFolder folder;
    // A copy, so that saving the high score leaves the generated folder as it was.
    std::filesystem::remove("doku");
    std::filesystem::copy(assets, "doku", std::filesystem::copy_options::recursive);

    JournalBuilder j;
    Pointer pointer(j);
    std::map<std::string, int> shots;
    auto shoot = [&](const std::string& name) { shots[name] = j.frameCount() - 1; };

    j.frames(3);
    shoot("menu_info");
    pointer.click(800, 270);
    pointer.moveTo(600, 650);
    j.frames(40);
    shoot("menu_credits");

    j.tap(SCAN_ENTER).hold(SCAN_UP).frames(60);
    // Each car starts in chase mode 3; C steps through 4, 5, 0, 1 and 2.
    shoot("race_camera3");
    for (int mode : {4, 5, 0, 1, 2}) {
        j.tap(SCAN_C).frames(20);
        shoot("race_camera" + std::to_string(mode));
    }
    j.tap(SCAN_C).hold(SCAN_LEFT_CTRL).frames(5);
    shoot("race_slow_motion");
    j.lift(SCAN_LEFT_CTRL).lift(SCAN_UP).tap(SCAN_ESCAPE).frames(1);
    pointer.moveTo(520, 275);  // "Resume" lit, not clicked
    j.frames(1);
    shoot("pause");
    pointer.click(500, 350);  // "Back Menu": the race ends and is judged
    j.frames(2).type("Zarvola%s").frames(2);
    shoot("name_entry");
    pointer.click(800, 670);  // "OK"
    pointer.click(800, 340);  // "High Score"
    pointer.moveTo(600, 650);
    j.frames(2);
    shoot("menu_high_score");

    j.tap(SCAN_ENTER).frames(10).tap(SCAN_ESCAPE).frames(1);
    pointer.click(500, 350);
    j.frames(3);
    shoot("game_over");
    j.tap(SCAN_ESCAPE).frames(2);

    std::set<int> wanted;
    for (const auto& shot : shots) wanted.insert(shot.second);
    std::map<int, Picture> pictures;
    std::vector<int32_t> states;
    int racesJudged = 0;
    scriptLoad(j.journal());
    scriptOnFrameStart([&](int) {
        // The first race is won, the second lost, whatever the cars did.
        if (gameState == RACE_END) {
            for (Opponent& o : raceWorld.opponentTable.entries)
                o.taxi.checkpoints = racesJudged == 0 ? 0 : raceWorld.playerTaxi.checkpoints + 1;
            ++racesJudged;
        }
        states.push_back(gameState);
    });
    scriptOnSwap([&](int frame) {
        if (wanted.count(frame)) pictures[frame] = scriptReadPicture();
    });
    gameMain();
    scriptOnSwap(nullptr);
    scriptOnFrameStart(nullptr);

    const std::map<std::string, int32_t> expectedState = {
        {"menu_info", MENU},        {"menu_credits", MENU},    {"race_camera3", RACING}, {"pause", PAUSED},
        {"name_entry", NAME_ENTRY}, {"menu_high_score", MENU}, {"game_over", GAME_OVER},
    };
    for (const auto& [name, state] : expectedState) EXPECT_EQ(states[size_t(shots[name])], state) << name;
    EXPECT_STREQ(highScore.playerName, "Zarvola%s");

    const char* out = std::getenv("ZARVOLA_SHOTS");
    for (const auto& [name, frame] : shots) {
        ASSERT_EQ(pictures.count(frame), 1u) << name;
        const Picture& p = pictures[frame];
        EXPECT_GT(distinctColours(p), 40u) << name << " is nearly flat";
        if (name.rfind("race", 0) == 0) {
            EXPECT_TRUE(showsNeedle(p)) << name;
        }
        if (out) writePng(p, std::string(out) + "/" + name + ".png");
    }
}
