// Test drivers that play whole races through the real loop, each choosing one frame's keys from what
// it saw of the race, and a session that plays several races in a row as a player would.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/journal.h"
#include "race/mines.h"
#include "race/opponents.h"

// What a driver sees of the race: the player's car, the active checkpoint and the mines.
struct RaceView {
    uint32_t clockMs = 0;
    float x = 0, y = 0, z = 0;
    float heading = 0;  // degrees, the car faces (-sin h, -cos h)
    float speedX = 0;   // negative is forward
    float steer = 0;    // positive steers left
    float targetX = 0, targetZ = 0;
    float mineX[MINE_COUNT] = {}, mineZ[MINE_COUNT] = {};
};

// The race as it stands now, between two frames.
RaceView lookAtRace(uint32_t clockMs);

// Chooses the race keys of one frame (arrows and Space) from a view of the race. `now` is the clock
// of the frame the keys are for; the view may be older.
using RaceDriver = std::function<void(const RaceView& seen, uint32_t now, JournalFrame* keys)>;

// Up held throughout, Left or Right at full lock toward the checkpoint once it can be come round to.
void closedLoopKeys(const RaceView& seen, uint32_t now, JournalFrame* keys);

// Plays like an attentive person. It sees the race late, but knows what its own hands did since, so
// it reckons where the car must be now; it slows for a checkpoint it would overshoot at its speed,
// steers in short taps once close, and swerves round a mine in its path while the mine is ahead.
class AttentiveDriver {
public:
    // `reckons` false: it takes what it saw for how things are now.
    explicit AttentiveDriver(bool reckons = true) : reckons(reckons) {}
    void operator()(const RaceView& seen, uint32_t now, JournalFrame* keys);

private:
    struct Sent {
        uint32_t clockMs;
        bool left, right, up, down, space;
    };
    bool reckons;
    std::vector<Sent> sent;  // the keys chosen for recent frames, oldest first
};

// The judged counts of one race.
struct RaceCounts {
    int32_t player = 0;
    int32_t opponents[OPPONENT_SLOTS] = {};
    int32_t playerThrown = 0;  // times a mine threw the player's car
    int32_t best() const;
    bool won() const { return player >= best(); }
};

// How a session moves the race on.
enum class RaceStepping {
    WHOLE_FRAMES,     // the game's own loop: every frame drawn, every screen shown
    SIMULATION_ONLY,  // the race frame's simulation steps in their order, the screens between races
                      // reduced to what they do to the race (judge it, reset it twice)
};

struct SessionOptions {
    int races = 5;
    int fps = 30;
    uint32_t delayMs = 0;  // how late the driver sees the race
    RaceStepping stepping = RaceStepping::SIMULATION_ONLY;
    int raceFrameLimit = -1;  // stop after this many race frames; -1: play the races out
    // The window's size while a race is drawn in whole frames: a tiny corner by default, the whole window for
    // a driver that looks at the picture.
    int raceWidth = 32, raceHeight = 24;
    std::function<void(int raceFrame)> afterRaceFrame;  // sees the race after each race frame
};

// Starts the game over the asset folder of the working folder and plays races in a row: Enter on
// the menu, the driver in the race, "OK" on the name entry after a win, Escape on the game-over
// screen. Returns the counts of each race as the game judged it.
std::vector<RaceCounts> playRaces(const SessionOptions& options, const RaceDriver& driver);
