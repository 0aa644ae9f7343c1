// The settings file's [keys] section: what the binding table takes from it, what it refuses and says
// on stderr, what writing the file keeps, and a rebound key driving the taxi in a real run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "input/input_devices.h"
#include "platform/script.h"
#include "race/taxi.h"
#include "shell/game_state.h"
#include "shell/settings.h"
#include "support/journal_builder.h"

namespace {
namespace fs = std::filesystem;

void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::set<InputCode> codes(std::initializer_list<const char*> names) {
    std::set<InputCode> out;
    for (const char* name : names) {
        InputCode code = 0;
        EXPECT_TRUE(inputByName(name, &code)) << name;
        out.insert(code);
    }
    return out;
}

std::set<InputCode> boundTo(const Bindings& b, Action action) {
    const ActionInputs& inputs = b.actions[action];
    return std::set<InputCode>(inputs.codes, inputs.codes + inputs.count);
}

constexpr int SCAN_Q = 16;
}  // namespace

TEST(SettingsKeys, TheKeysSectionRebindsAndRefusesWhatItCannotTake) {
    struct Row {
        const char* text;
        std::map<Action, std::set<InputCode>> bound;  // actions to look at; the others keep their defaults
        std::map<int32_t, std::string> problems;      // line number: a part of the reason
    };
    const std::set<InputCode> defaultAccelerate = boundTo(defaultBindings(), ACT_ACCELERATE);
    const std::set<InputCode> defaultBrake = boundTo(defaultBindings(), ACT_BRAKE);
    const std::set<InputCode> defaultHorn = boundTo(defaultBindings(), ACT_HORN);
    const Row rows[] = {
        {"", {}, {}},
        {"[keys]\naccelerate = W, Up\n", {{ACT_ACCELERATE, codes({"W", "Up"})}}, {}},
        // Names in any case, with or without spaces and underscores; blanks anywhere around them.
        {"[Keys]\n  Slow_Motion=RIGHTCTRL ,left ctrl\r\nhorn =   h\n",
         {{ACT_SLOW_MOTION, codes({"RightCtrl", "LeftCtrl"})}, {ACT_HORN, codes({"H"})}},
         {}},
        {"[ keys ]\n# mine\n; also mine\n\nvolume_up = Plus, KeypadPlus, F12, Joy3, PadDown\n",
         {{ACT_VOLUME_UP, codes({"Equals", "KeypadPlus", "F12", "Joy3", "PadDown"})}},
         {}},
        // The same lines outside [keys] are settings the game does not know, kept and ignored.
        {"accelerate = Q\n[other]\nbrake = Q\n",
         {{ACT_ACCELERATE, defaultAccelerate}, {ACT_BRAKE, defaultBrake}},
         {}},
        {"[keys]\naccelerate = Q\n[other]\nbrake = Q\n",
         {{ACT_ACCELERATE, codes({"Q"})}, {ACT_BRAKE, defaultBrake}},
         {}},
        // A later line for an action replaces an earlier one.
        {"[keys]\nhorn = H\nhorn = J\n", {{ACT_HORN, codes({"J"})}}, {}},
        // A name that is no key or no action costs its line only; the action keeps its defaults.
        {"[keys]\naccelerate = W, Rocket\nbrake = X\n",
         {{ACT_ACCELERATE, defaultAccelerate}, {ACT_BRAKE, codes({"X"})}},
         {{2, "\"Rocket\" is not a key; accelerate keeps its default keys"}}},
        {"[keys]\nfly = F\nhorn = H\n", {{ACT_HORN, codes({"H"})}}, {{2, "\"fly\" is not an action"}}},
        {"[keys]\naccelerate =\nbrake = X,\n",
         {{ACT_ACCELERATE, defaultAccelerate}, {ACT_BRAKE, defaultBrake}},
         {{2, "missing"}, {3, "missing"}}},
        {"[keys]\nhorn = H\nhorn = F13\n", {{ACT_HORN, defaultHorn}}, {{3, "\"F13\" is not a key"}}},
        // A setting the game knows is a setting in any section, and no action.
        {"[keys]\nmusic_volume = 3\nhorn = H\n", {{ACT_HORN, codes({"H"})}}, {}},
        // Two actions of the race on one key: the later line gives way, the earlier one stands.
        {"[keys]\nhorn = Q\naccelerate = Q, W\n",
         {{ACT_HORN, codes({"Q"})}, {ACT_ACCELERATE, defaultAccelerate}},
         {{3, "Q is also horn's key; accelerate keeps its default keys"}}},
        // A default key taken by another action, its own action not rebound.
        {"[keys]\nhorn = Space\n", {{ACT_HORN, defaultHorn}}, {{2, "Space is also handbrake's key"}}},
        // Handing keys round is fine whatever the order of the lines.
        {"[keys]\naccelerate = S\nbrake = W\n",
         {{ACT_ACCELERATE, codes({"S"})}, {ACT_BRAKE, codes({"W"})}},
         {}},
        // A race action and a screen action are never read in one frame; mute is read in both.
        {"[keys]\nconfirm = Space\n", {{ACT_CONFIRM, codes({"Space"})}}, {}},
        {"[keys]\nmute = Space\n",
         {{ACT_MUTE, codes({"M"})}},
         {{2, "Space is also handbrake's key; mute keeps"}}},
        // A line's own key twice is one key; nine different ones are too many.
        {"[keys]\nhorn = H, h, H\n", {{ACT_HORN, codes({"H"})}}, {}},
        {"[keys]\nhorn = F1, F2, F3, F4, F5, F6, F7, F8, F9\n",
         {{ACT_HORN, defaultHorn}},
         {{2, "more than 8"}}},
        // Pause on no keyboard key: taken (a pad may come), with a note naming what is left.
        {"[keys]\npause = Joy10\n",
         {{ACT_PAUSE, codes({"Joy10"})}},
         {{2, "pause is now only on Joy10: no keyboard key pauses a race; line taken"}}},
        {"[keys]\npause = PadStart, MouseRight\nhorn = H\n",
         {{ACT_PAUSE, codes({"PadStart", "MouseRight"})}, {ACT_HORN, codes({"H"})}},
         {{2, "only on PadStart, MouseRight"}}},
        {"[keys]\npause = Joy10, P\n", {{ACT_PAUSE, codes({"Joy10", "P"})}}, {}},
    };
    for (const Row& row : rows) {
        std::vector<int32_t> skipped;
        std::vector<BindingProblem> problems;
        const Settings s = parseSettings(row.text, &skipped, &problems);
        EXPECT_TRUE(skipped.empty()) << row.text;
        for (int a = 0; a < ACTION_COUNT; ++a) {
            const auto wanted = row.bound.find(Action(a));
            const std::set<InputCode> expected =
                wanted != row.bound.end() ? wanted->second : boundTo(defaultBindings(), Action(a));
            EXPECT_EQ(boundTo(s.keys, Action(a)), expected) << row.text << "\naction " << ACTION_INFO[a].name;
        }
        ASSERT_EQ(problems.size(), row.problems.size()) << row.text;
        size_t i = 0;
        for (const auto& [line, reason] : row.problems) {
            EXPECT_EQ(problems[i].line, line) << row.text;
            EXPECT_NE(problems[i].reason.find(reason), std::string::npos) << row.text << "\n"
                                                                          << problems[i].reason;
            ++i;
        }
    }
}

// The game never writes [keys]: its lines stay byte for byte. A setting the file lacks is added before
// the section, among the settings, where a player reading the file looks for it.
TEST(SettingsKeys, WritingKeepsTheKeysSectionByteForByte) {
    const std::string keys = "[keys]\r\naccelerate = Q\r\nfly = F\n";
    Settings s = parseSettings("# mine\n" + keys, nullptr);
    s.musicVolume = 4;
    const std::string written = renderSettings(s);
    EXPECT_EQ(
        written,
        "# mine\nwindow = fullscreen\nmusic_volume = 4\neffects_volume = 10\nmusic_muted = no\n" + keys);
    std::vector<BindingProblem> problems;
    const Settings again = parseSettings(written, nullptr, &problems);
    EXPECT_EQ(again.musicVolume, 4);
    EXPECT_EQ(boundTo(again.keys, ACT_ACCELERATE), codes({"Q"}));
    ASSERT_EQ(problems.size(), 1u);  // fly, and no more
    EXPECT_EQ(problems[0].line, 8);
}

TEST(SettingsKeys, EachRefusedLineGetsOneLineOnStderrWithItsNumber) {
    writeText(settingsPath(), "music_volume = 3\n[keys]\nbrake = W\nhorn = Rocket\nnext_car = B\n");
    testing::internal::CaptureStderr();
    loadPlayerSettings();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("line 3: \"brake = W\": W is also accelerate's key; brake keeps its default keys\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("line 4: \"horn = Rocket\": \"Rocket\" is not a key"), std::string::npos) << err;
    // The rest of the file holds.
    EXPECT_EQ(settings.musicVolume, 3);
    EXPECT_EQ(boundTo(settings.keys, ACT_NEXT_CAR), codes({"B"}));
}

// accelerate rebound to Q: in a real run W no longer moves the taxi, and Q does.
TEST(SettingsKeys, ARebindingTakesEffectInARace) {
    writeText(settingsPath(), "[keys]\naccelerate = Q\n");
    JournalBuilder j(1000, 20);
    j.tap(SCAN_ENTER).frames(5);
    const int raceOn = j.frameCount() - 1;
    j.hold(SCAN_W).frames(40).lift(SCAN_W).frames(1);
    const int afterW = j.frameCount() - 1;
    j.hold(SCAN_Q).frames(40);
    const int afterQ = j.frameCount() - 1;
    std::map<int, float> speed, x, z;
    std::vector<int32_t> states;
    scriptLoad(j.journal());
    scriptOnFrameStart([&](int frame) {
        states.push_back(gameState);
        speed[frame] = raceWorld.playerTaxi.speedX;
        x[frame] = raceWorld.playerTaxi.x;
        z[frame] = raceWorld.playerTaxi.z;
    });
    gameMain();
    scriptOnFrameStart(nullptr);
    ASSERT_EQ(states.size(), size_t(j.frameCount()));
    ASSERT_EQ(states[size_t(raceOn)], RACING);
    ASSERT_EQ(states[size_t(afterQ)], RACING);
    EXPECT_EQ(speed[afterW], speed[raceOn]) << "W is no longer the accelerator";
    EXPECT_EQ(x[afterW], x[raceOn]);
    EXPECT_EQ(z[afterW], z[raceOn]);
    EXPECT_GT(std::abs(speed[afterQ]), 1.0f) << "Q drives";
    EXPECT_TRUE(x[afterQ] != x[afterW] || z[afterQ] != z[afterW]);
}
