// The checkpoint tracker: the checkpoint file, the arrival state machine and the choice of the next one.
#pragma once

#include <cstdint>

#include "assets/asset_files.h"

constexpr int32_t CHECKPOINT_SLOTS = 50;
constexpr int32_t CHECKPOINT_CHOICES = 48;  // only slots 0..47 ever become active
constexpr float ARRIVAL_RADIUS = 10.0f;
constexpr int32_t CHECKPOINT_FILE_HEAD_SIZE = 4 + CHECKPOINT_SLOTS * 12;

// The arrival state machine, one step per race frame.
enum CheckpointState : int32_t {
    CHECKPOINT_WATCHING = 0,          // testing every car against the active checkpoint
    CHECKPOINT_PLAYER_ARRIVED = 1,    // the player scores next frame
    CHECKPOINT_MOVE = 2,              // the checkpoint moves next frame
    CHECKPOINT_OPPONENT_ARRIVED = 4,  // arrivingOpponent scores next frame
};

struct CheckpointPoint {
    float x, y, z;  // y is the height at which the marker is drawn
};

struct CheckpointTracker {
    CheckpointState state;
    int32_t count;  // records in the checkpoint file
    CheckpointPoint points[CHECKPOINT_SLOTS];
    int32_t current;           // index of the active checkpoint
    float radius;              // arrival radius
    int32_t arrivingOpponent;  // entry index of the opponent that arrived
    int32_t playerWins;        // 1 at the start of every race; cleared by the race judgement
};

struct CueQueue;
struct RaceWorld;

// Start values and the checkpoint file; once, at start-up. A new race resets only playerWins: the active
// checkpoint and an arrival in progress carry over.
void initCheckpoints(RaceWorld& world);
// Reads the file over the slots. A missing or short file, or a count outside 0..50, leaves the tracker
// as it was. Returns false in those cases.
bool loadCheckpointFile(CheckpointTracker& tracker, const char* path);

// One frame of the arrival state machine; a scored arrival queues the swish.
void stepCheckpoints(RaceWorld& world, CueQueue& cues);
// Draws the next active checkpoint, drawing once more if the first draw repeats the current one.
void moveCheckpoint(RaceWorld& world);
const CheckpointPoint& activeCheckpoint(const RaceWorld& world);
// Turns the marker's spin (markerSpin) by 20 degrees per second; the marker drawing shows it.
void spinMarker(RaceWorld& world, float dt);
