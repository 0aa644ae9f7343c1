// Sessions from start-up with the generated assets that use the race's controls: pause and resume,
// the camera modes and followed cars, slow motion, and the horn in every state.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "audio/sound_system.h"
#include "journeys/journey.h"
#include "platform/gl_window.h"
#include "race/opponents.h"
#include "race/race_clock.h"
#include "race/taxi.h"
#include "scene/camera.h"
#include "screens/pointer_path.h"
#include "shell/game_state.h"

namespace {

class ControlsJourney : public JourneyTest {};

// The followed car: the player, or opponent entry viewTarget - 1.
const Taxi& followed() {
    return viewTarget == 0 ? raceWorld.playerTaxi : raceWorld.opponentTable.entries[viewTarget - 1].taxi;
}

struct CarPlace {
    float x, z, speedX, heading;
    bool operator==(const CarPlace& o) const {
        return x == o.x && z == o.z && speedX == o.speedX && heading == o.heading;
    }
};

CarPlace placeOf(const Taxi& t) {
    return {t.x, t.z, t.speedX, t.heading};
}

size_t differingPixels(const Picture& a, const Picture& b) {
    size_t count = 0;
    for (size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3)
        count += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
    return count;
}

}  // namespace

TEST_F(ControlsJourney, PauseHoldsTheRaceAndBothEscapeAndResumeGoBackToIt) {
    JournalBuilder j(1000, 20);
    PointerPath pointer(j);
    j.tap(SCAN_ENTER).hold(SCAN_UP).frames(30);
    // Paused with Up still held, for five seconds of the clock.
    j.tap(SCAN_ESCAPE).step(1000).frames(5);
    const int pausedFirst = j.frameCount() - 5;
    const int pausedLast = j.frameCount() - 1;
    j.step(20).tap(SCAN_ESCAPE);
    const int resumedByKey = j.frameCount() - 1;
    j.frames(10).tap(SCAN_ESCAPE);
    pointer.moveTo(520, 275);  // over "Resume"
    j.frames(1);
    const int resumeLit = j.frameCount() - 1;
    j.holdMouse(0).frames(1).liftMouse(0).frames(5);

    std::vector<CarPlace> places;        // the player's car as each frame began
    std::vector<float> remainingBefore;  // the race clock as each frame began
    JourneyRun run = runJourney(j, {pausedFirst, resumeLit}, [&](int) {
        places.push_back(placeOf(raceWorld.playerTaxi));
        remainingBefore.push_back(raceWorld.raceClock.remaining);
    });

    EXPECT_EQ(withoutRepeats(run.statesBeforeFrame),
              (std::vector<int32_t>{MENU, NEW_RACE, RACING, PAUSED, RACING, PAUSED, RACING}));
    ASSERT_EQ(run.statesBeforeFrame[size_t(pausedFirst)], PAUSED);
    ASSERT_EQ(run.statesBeforeFrame[size_t(pausedLast)], PAUSED);
    ASSERT_EQ(run.statesBeforeFrame[size_t(resumedByKey)], PAUSED);
    ASSERT_EQ(run.statesBeforeFrame[size_t(resumedByKey) + 1], RACING);

    // Nothing moves while paused, though Up is held and five seconds pass.
    for (int f = pausedFirst; f <= resumedByKey; ++f) {
        EXPECT_EQ(places[size_t(f)], places[size_t(pausedFirst)]) << "frame " << f;
        EXPECT_EQ(remainingBefore[size_t(f)], remainingBefore[size_t(pausedFirst)]) << "frame " << f;
    }
    // The first race frame after the pause takes one second off, not five, and the car drives on.
    const size_t back = size_t(resumedByKey) + 1;
    EXPECT_EQ(remainingBefore[back + 1], remainingBefore[back] - 1.0f);
    EXPECT_LT(places[back + 1].z, places[back].z);

    // The pause screen: title, and the three buttons at rest while the pointer is away.
    ASSERT_EQ(run.pictures.count(pausedFirst), 1u);
    const Picture& pause = run.pictures[pausedFirst];
    EXPECT_GE(font.inkShown(pause, 70, 70, 1, "Game Paused : "), 0.97);
    for (int y : {250, 330, 410}) {
        const Rgb c = pixelAt(pause, 430 + 185, y + 6);
        EXPECT_LT(int(c.b) - int(c.r), 25) << "button at y " << y << " is at rest: " << c;
    }
    // "Resume" lit under the pointer, the others not.
    ASSERT_EQ(run.pictures.count(resumeLit), 1u);
    const Picture& lit = run.pictures[resumeLit];
    EXPECT_GT(int(pixelAt(lit, 615, 256).b) - int(pixelAt(lit, 615, 256).r), 40) << pixelAt(lit, 615, 256);
    EXPECT_LT(int(pixelAt(lit, 615, 336).b) - int(pixelAt(lit, 615, 336).r), 25) << pixelAt(lit, 615, 336);
}

TEST_F(ControlsJourney, CCyclesTheSixCameraModesAndVTheSevenFollowedCars) {
    JournalBuilder j(1000, 20);
    j.tap(SCAN_ENTER).hold(SCAN_UP).frames(20);
    std::vector<int> afterC;  // the frame after each C press, when the new mode is in place
    for (int k = 0; k < 6; ++k) {
        j.tap(SCAN_C).frames(2);
        afterC.push_back(j.frameCount() - 1);
    }
    std::vector<int> afterV;
    for (int k = 0; k < 7; ++k) {
        j.tap(SCAN_V).frames(2);
        afterV.push_back(j.frameCount() - 1);
    }
    // C while following the third opponent changes that car's mode only.
    j.tap(SCAN_V, 1).frames(1).tap(SCAN_V).tap(SCAN_V).tap(SCAN_C).frames(2);
    const int opponentC = j.frameCount() - 1;

    std::set<int> keep(afterC.begin(), afterC.end());
    keep.insert(afterV.begin(), afterV.end());
    struct Seen {
        int32_t mode;
        float height, distance, pitch;
        uint32_t target;
        float eyeToCar;  // horizontal distance from the eye to the followed car as the frame began
        float followedDistance;
    };
    std::map<int, Seen> seen;
    std::map<int, CarPlace> startOfFrame;
    std::vector<int32_t> modesAtOpponentC;
    JourneyRun run = runJourney(
        j, keep,
        [&](int frame) {
            startOfFrame[frame] = placeOf(followed());
            if (frame == opponentC) {
                modesAtOpponentC.push_back(raceWorld.playerTaxi.cameraMode);
                for (const Opponent& o : raceWorld.opponentTable.entries)
                    modesAtOpponentC.push_back(o.taxi.cameraMode);
            }
        },
        [&](int frame) {
            if (!keep.count(frame)) return;
            const Taxi& car = followed();
            const CarPlace& at = startOfFrame[frame];
            seen[frame] = {car.cameraMode,     car.cameraHeight,
                           car.cameraDistance, camera.pitch,
                           viewTarget,         std::hypot(camera.eye.x - at.x, camera.eye.z - at.z),
                           car.cameraDistance};
        });
    ASSERT_EQ(withoutRepeats(run.statesBeforeFrame), (std::vector<int32_t>{MENU, NEW_RACE, RACING}));

    // Modes 4, 5, 0, 1, 2 and back to the start mode 3, each with its own height, distance and pitch.
    std::set<std::tuple<float, float, float>> settings;
    for (size_t k = 0; k < afterC.size(); ++k) {
        const Seen& s = seen[afterC[k]];
        EXPECT_EQ(s.mode, int32_t((4 + k) % 6)) << "press " << k;
        EXPECT_EQ(s.target, 0u);
        settings.insert({s.height, s.distance, s.pitch});
        EXPECT_NEAR(s.eyeToCar, s.followedDistance, 0.05f) << "the eye stands the mode's distance behind";
    }
    EXPECT_EQ(settings.size(), 6u);
    // Each mode shows the race differently.
    for (size_t a = 0; a < afterC.size(); ++a)
        for (size_t b = a + 1; b < afterC.size(); ++b)
            EXPECT_GT(differingPixels(run.pictures[afterC[a]], run.pictures[afterC[b]]), 10000u)
                << "modes after presses " << a << " and " << b;

    // V follows opponents 1 to 6, then the player again; the HUD names the followed car.
    for (size_t k = 0; k < afterV.size(); ++k) {
        const Seen& s = seen[afterV[k]];
        const uint32_t target = uint32_t((k + 1) % 7);
        EXPECT_EQ(s.target, target) << "press " << k;
        EXPECT_NEAR(s.eyeToCar, s.followedDistance, 0.05f) << "press " << k;
        const std::string name = target == 0 ? "OYUNCU" : raceWorld.opponentTable.entries[target - 1].name;
        ASSERT_EQ(run.pictures.count(afterV[k]), 1u);
        EXPECT_GE(font.inkShown(run.pictures[afterV[k]], 15, 300, HUD_LARGE_SCALE, name), 0.97) << name;
    }
    EXPECT_NE(std::string(raceWorld.opponentTable.entries[0].name), raceWorld.opponentTable.entries[1].name);

    // Following entry 2 (three V presses), C stepped that car from its start mode 3 to 4.
    ASSERT_EQ(modesAtOpponentC.size(), 7u);
    EXPECT_EQ(viewTarget, 3u);
    EXPECT_EQ(raceWorld.opponentTable.entries[2].taxi.cameraMode, 4);
    EXPECT_EQ(raceWorld.playerTaxi.cameraMode, modesAtOpponentC[0]) << "the player's mode is left alone";
    for (int i : {0, 1, 3, 4, 5})
        EXPECT_EQ(raceWorld.opponentTable.entries[i].taxi.cameraMode, 3) << "entry " << i;
}

TEST_F(ControlsJourney, LeftCtrlSlowsTheCarsAndTheRaceClockAndTheHudSaysSo) {
    JournalBuilder j(1000, 20);
    j.tap(SCAN_ENTER).hold(SCAN_UP).frames(60);
    const int normalFrame = j.frameCount() - 1;
    j.hold(SCAN_LEFT_CTRL).frames(20);
    const int slowFrame = j.frameCount() - 1;
    j.step(2000).frames(20);
    const int slowClockEnd = j.frameCount();
    j.lift(SCAN_LEFT_CTRL).frames(10);

    std::vector<CarPlace> places;
    std::vector<float> remainingBefore;
    JourneyRun run = runJourney(j, {normalFrame, slowFrame}, [&](int) {
        places.push_back(placeOf(raceWorld.playerTaxi));
        remainingBefore.push_back(raceWorld.raceClock.remaining);
    });
    ASSERT_EQ(int(places.size()), j.frameCount());
    EXPECT_EQ(withoutRepeats(run.statesBeforeFrame), (std::vector<int32_t>{MENU, NEW_RACE, RACING}));
    EXPECT_EQ(glWindow.clock.slowMotion, 0);

    // The car covers a tenth of the way per frame once slowed (one frame late: the frame reading Ctrl
    // uses the time its clock already measured).
    auto travel = [&](int frame) {
        return std::hypot(places[size_t(frame) + 1].x - places[size_t(frame)].x,
                          places[size_t(frame) + 1].z - places[size_t(frame)].z);
    };
    const float full = travel(normalFrame);
    EXPECT_GT(full, 3.0f);
    EXPECT_NEAR(travel(slowFrame - 5) / full, 0.1f, 0.02f);

    // The clock, read every two seconds: slowed, a second comes off every fifth frame (ten seconds);
    // at full speed in every frame.
    remainingBefore.push_back(raceWorld.raceClock.remaining);
    std::vector<int> ticks;
    for (int f = slowClockEnd - 20; f < slowClockEnd; ++f) {
        const float drop = remainingBefore[size_t(f)] - remainingBefore[size_t(f) + 1];
        EXPECT_TRUE(drop == 0.0f || drop == 1.0f) << "frame " << f;
        if (drop > 0.0f) ticks.push_back(f);
    }
    ASSERT_GE(ticks.size(), 3u);
    for (size_t k = 1; k < ticks.size(); ++k) EXPECT_EQ(ticks[k] - ticks[k - 1], 5);
    for (int f = slowClockEnd; f < j.frameCount(); ++f)
        EXPECT_EQ(remainingBefore[size_t(f)] - remainingBefore[size_t(f) + 1], 1.0f) << "frame " << f;

    ASSERT_EQ(run.pictures.count(normalFrame), 1u);
    ASSERT_EQ(run.pictures.count(slowFrame), 1u);
    EXPECT_GE(font.inkShown(run.pictures[slowFrame], 350, 50, HUD_LARGE_SCALE, "SLOW MOTION!!!"), 0.97);
    EXPECT_LT(font.inkShown(run.pictures[normalFrame], 350, 50, HUD_LARGE_SCALE, "SLOW MOTION!!!"), 0.5);
}

TEST_F(ControlsJourney, TheHornSoundsInEveryStateWhileKIsDown) {
    JournalBuilder j(1000, 20);
    PointerPath pointer(j);
    // K goes down for two frames and up again in every state the session passes through; the frame
    // that sees it up still sounds (the key is released, not yet up).
    j.frames(2).tap(SCAN_K, 2).frames(2);                             // menu
    j.hold(SCAN_K).tap(SCAN_ENTER).frames(3).lift(SCAN_K).frames(3);  // menu, new race, race
    j.tap(SCAN_ESCAPE).tap(SCAN_K, 2).frames(2);                      // pause
    pointer.moveTo(520, 355);                                         // over "Back Menu"
    // The click ends the race; K held through the judgement and the name entry.
    j.hold(SCAN_K).frames(1).holdMouse(0).frames(1).liftMouse(0).frames(4).lift(SCAN_K).frames(2);
    pointer.moveTo(800, 675);  // over "OK"
    // Saving and the way back to the menu.
    j.hold(SCAN_K).frames(1).holdMouse(0).frames(1).liftMouse(0).frames(4).lift(SCAN_K).frames(2);
    pointer.moveTo(300, 600);
    // A lost race: an opponent scores in the first hundred frames, then the clock runs out.
    j.tap(SCAN_ENTER).frames(100).step(1000).frames(350).step(20).frames(2);
    j.tap(SCAN_K, 2).frames(2);                                        // game over
    j.hold(SCAN_K).tap(SCAN_ESCAPE).frames(3).lift(SCAN_K).frames(2);  // back to the menu

    std::vector<bool> kDown;
    for (const JournalFrame& frame : j.journal().frames) kDown.push_back(frame.keyboard[SCAN_K] != 0);
    JourneyRun run = runJourney(j, {});
    ASSERT_TRUE(soundSystem.system) << "the dummy audio device did not open";
    ASSERT_NE(soundSystem.effects[CUE_HORN], nullptr);
    ASSERT_EQ(int(run.effectsBefore.size()), j.frameCount());
    run.effectsBefore.push_back(soundSystem.effectsStarted);

    std::set<int32_t> hornedStates;
    for (size_t f = 0; f + 1 < run.effectsBefore.size(); ++f) {
        const bool horn = kDown[f] || (f > 0 && kDown[f - 1]);
        const uint32_t started = run.effectsBefore[f + 1] - run.effectsBefore[f];
        const int32_t state = run.statesBeforeFrame[f];
        if (horn) hornedStates.insert(state);
        // Race frames may also swish at a checkpoint or boing on a mine; no other frame makes a sound.
        if (state == RACING)
            EXPECT_GE(started, horn ? 1u : 0u) << "frame " << f;
        else
            EXPECT_EQ(started, horn ? 1u : 0u) << "frame " << f << " in state " << state;
    }
    EXPECT_EQ(hornedStates, (std::set<int32_t>{MENU, NEW_RACE, PAUSED, RACING, RACE_END, GAME_OVER,
                                               NAME_ENTRY, BACK_TO_MENU, SAVE_SCORE}));
    EXPECT_EQ(
        withoutRepeats(run.statesBeforeFrame),
        (std::vector<int32_t>{MENU, NEW_RACE, RACING, PAUSED, RACE_END, NAME_ENTRY, SAVE_SCORE, BACK_TO_MENU,
                              MENU, NEW_RACE, RACING, RACE_END, GAME_OVER, BACK_TO_MENU, MENU}));
    // The race frames of the first race, before anyone could reach a checkpoint, sounded the horn alone.
    for (size_t f = 0; f < 12; ++f)
        if (run.statesBeforeFrame[f] == RACING) {
            const bool horn = kDown[f] || (f > 0 && kDown[f - 1]);
            EXPECT_EQ(run.effectsBefore[f + 1] - run.effectsBefore[f], horn ? 1u : 0u) << "frame " << f;
        }
}
