// The checkpoint tracker: file, arrivals, scoring and the random move to the next checkpoint.
#include "race/checkpoints.h"

#include <cstdio>
#include <cstring>

#include "race/cues.h"
#include "race/opponents.h"
#include "race/random.h"
#include "race/taxi.h"

CheckpointTracker checkpointTracker;

void initCheckpoints() {
    checkpointTracker.state = CHECKPOINT_WATCHING;
    checkpointTracker.count = 0;
    for (CheckpointPoint& point : checkpointTracker.points) point = {0.0f, 0.0f, 0.0f};
    checkpointTracker.current = 0;
    checkpointTracker.radius = ARRIVAL_RADIUS;
    checkpointTracker.arrivingOpponent = -1;
    checkpointTracker.playerWins = 1;
    loadCheckpointFile(CHECKPOINT_PATH);
}

static float readFloat(const unsigned char* bytes) {
    // The file is little-endian, as is every machine the game runs on.
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

static CheckpointPoint readPoint(const unsigned char* bytes) {
    return {readFloat(bytes), readFloat(bytes + 4), readFloat(bytes + 8)};
}

bool loadCheckpointFile(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    unsigned char head[CHECKPOINT_FILE_HEAD_SIZE];
    unsigned char tail[CHECKPOINT_SLOTS * 12];
    bool whole = std::fread(head, 1, sizeof head, file) == sizeof head;
    int32_t count = 0;
    if (whole) {
        std::memcpy(&count, head, sizeof count);
        whole = count >= 0 && count <= CHECKPOINT_SLOTS;
    }
    if (whole) {
        const size_t tailSize = size_t(count) * 12;
        whole = std::fread(tail, 1, tailSize, file) == tailSize;
    }
    std::fclose(file);
    // Nothing is taken from a file that does not hold all it announces.
    if (!whole) return false;
    checkpointTracker.count = count;
    for (int32_t i = 0; i < CHECKPOINT_SLOTS; ++i) checkpointTracker.points[i] = readPoint(head + 4 + 12 * i);
    for (int32_t i = 0; i < count; ++i) checkpointTracker.points[i] = readPoint(tail + 12 * i);
    return true;
}

const CheckpointPoint& activeCheckpoint() {
    return checkpointTracker.points[checkpointTracker.current];
}

static bool arrives(const Taxi& taxi, const CheckpointPoint& point) {
    return taxi.y == 0.0f &&
           groundDistance(taxi.x, taxi.z, point.x, point.z) < checkpointTracker.radius + taxi.radius;
}

void stepCheckpoints(CueQueue& cues) {
    CheckpointTracker& tracker = checkpointTracker;
    switch (tracker.state) {
        case CHECKPOINT_WATCHING: {
            const CheckpointPoint& point = activeCheckpoint();
            if (arrives(playerTaxi, point)) tracker.state = CHECKPOINT_PLAYER_ARRIVED;
            // Opponents are tested after the player: the highest arriving entry takes the point.
            for (int32_t i = 0; i < opponentTable.count; ++i) {
                if (arrives(opponentTable.entries[i].taxi, point)) {
                    tracker.arrivingOpponent = i;
                    tracker.state = CHECKPOINT_OPPONENT_ARRIVED;
                }
            }
            break;
        }
        case CHECKPOINT_PLAYER_ARRIVED:
            playerTaxi.checkpoints += 1;
            cues.push(CUE_SWISH);
            tracker.state = CHECKPOINT_MOVE;
            break;
        case CHECKPOINT_OPPONENT_ARRIVED:
            opponentTable.entries[tracker.arrivingOpponent].taxi.checkpoints += 1;
            cues.push(CUE_SWISH);
            tracker.state = CHECKPOINT_MOVE;
            break;
        case CHECKPOINT_MOVE:
            moveCheckpoint();
            tracker.state = CHECKPOINT_WATCHING;
            break;
    }
}

void moveCheckpoint() {
    int32_t next = nextRandom() % CHECKPOINT_CHOICES;
    // One more draw at most: a second repeat stands.
    if (next == checkpointTracker.current) next = nextRandom() % CHECKPOINT_CHOICES;
    checkpointTracker.current = next;
}

void spinMarker(float dt) {
    markerSpin += dt * 20.0f;
    if (markerSpin > 360.0f) markerSpin -= 360.0f;
}
