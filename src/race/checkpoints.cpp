// The checkpoint tracker: file, arrivals, scoring and the random move to the next checkpoint.
#include "race/checkpoints.h"

#include <vector>

#include "platform/whole_file.h"
#include "race/cues.h"
#include "race/race_world.h"
#include "race/random.h"

// Points are zeroed before the file is read, so if the read fails every slot stays at the origin
// and the race still runs. Its result is ignored here.
void initCheckpoints(RaceWorld& world) {
    CheckpointTracker& checkpointTracker = world.checkpointTracker;
    checkpointTracker.state = CHECKPOINT_WATCHING;
    checkpointTracker.count = 0;
    for (CheckpointPoint& point : checkpointTracker.points) point = {0.0f, 0.0f, 0.0f};
    checkpointTracker.current = 0;
    checkpointTracker.radius = ARRIVAL_RADIUS;
    checkpointTracker.arrivingOpponent = -1;
    checkpointTracker.playerWins = 1;
    loadCheckpointFile(checkpointTracker, CHECKPOINT_PATH);
}

static CheckpointPoint readPoint(const uint8_t* bytes) {
    return {readLeFloat(bytes), readLeFloat(bytes + 4), readLeFloat(bytes + 8)};
}

bool loadCheckpointFile(CheckpointTracker& checkpointTracker, const char* path) {
    std::vector<uint8_t> bytes;
    // A file that cannot be read returns before anything is assigned, so the tracker keeps the
    // values set just before the call.
    if (readWholeFile(path, &bytes) != WHOLE_FILE_OK) return false;
    // Nothing is taken from a file that does not hold all it announces.
    if (bytes.size() < size_t(CHECKPOINT_FILE_HEAD_SIZE)) return false;
    // The first four bytes hold the little-endian record count. The head then holds fifty 12-byte
    // x, y, z points, making 604 bytes, and the file's own records follow from there.
    const int32_t count = readLeInt32(bytes.data());
    if (count < 0 || count > CHECKPOINT_SLOTS) return false;
    // For example, count 3 needs at least 604 + 36 = 640 bytes.
    if (bytes.size() < size_t(CHECKPOINT_FILE_HEAD_SIZE) + size_t(count) * 12) return false;
    const uint8_t* head = bytes.data();
    const uint8_t* tail = head + CHECKPOINT_FILE_HEAD_SIZE;
    checkpointTracker.count = count;
    // All fifty slots are filled from the head first. The count tail records then overwrite slots
    // 0 to count−1, so with count 3, slots 3 to 49 keep their head values.
    for (int32_t i = 0; i < CHECKPOINT_SLOTS; ++i) checkpointTracker.points[i] = readPoint(head + 4 + 12 * i);
    for (int32_t i = 0; i < count; ++i) checkpointTracker.points[i] = readPoint(tail + 12 * i);
    return true;
}

const CheckpointPoint& activeCheckpoint(const RaceWorld& world) {
    // current is set only by initCheckpoints and by moveCheckpoint's draw modulo
    // CHECKPOINT_CHOICES.
    return world.checkpointTracker.points[world.checkpointTracker.current];
}

static bool arrives(const Taxi& taxi, const CheckpointPoint& point, float radius) {
    // Only a car exactly on the ground can arrive. Arrival uses the ground distance against both
    // radii: with the tracker's 10 and a taxi radius of 5, the car must be closer than 15.
    return taxi.y == 0.0f && groundDistance(taxi.x, taxi.z, point.x, point.z) < radius + taxi.radius;
}

void stepCheckpoints(RaceWorld& world, CueQueue& cues) {
    CheckpointTracker& tracker = world.checkpointTracker;
    Taxi& playerTaxi = world.playerTaxi;
    OpponentTable& opponentTable = world.opponentTable;
    // Scoring takes three frames: arrival, then the score and swish, then the move. No arrival is
    // tested during the last two.
    switch (tracker.state) {
        case CHECKPOINT_WATCHING: {
            const CheckpointPoint& point = activeCheckpoint(world);
            if (arrives(playerTaxi, point, tracker.radius)) tracker.state = CHECKPOINT_PLAYER_ARRIVED;
            // Opponents are tested after the player: the highest arriving entry takes the point.
            for (int32_t i = 0; i < opponentTable.count; ++i) {
                if (arrives(opponentTable.entries[i].taxi, point, tracker.radius)) {
                    tracker.arrivingOpponent = i;
                    // This overwrites an arrival the player made in the same frame, so then only
                    // the opponent scores.
                    tracker.state = CHECKPOINT_OPPONENT_ARRIVED;
                }
            }
            break;
        }
        case CHECKPOINT_PLAYER_ARRIVED:
            playerTaxi.checkpoints += 1;
            cues.push(RACE_CUE_SWISH);
            tracker.state = CHECKPOINT_MOVE;
            break;
        case CHECKPOINT_OPPONENT_ARRIVED:
            opponentTable.entries[tracker.arrivingOpponent].taxi.checkpoints += 1;
            cues.push(RACE_CUE_SWISH);
            tracker.state = CHECKPOINT_MOVE;
            break;
        case CHECKPOINT_MOVE:
            moveCheckpoint(world);
            tracker.state = CHECKPOINT_WATCHING;
            break;
    }
}

void moveCheckpoint(RaceWorld& world) {
    CheckpointTracker& checkpointTracker = world.checkpointTracker;
    // For example, a draw of 100 gives 100 % 48 = 4; if slot 4 is already active, one more draw is
    // taken.
    int32_t next = nextRandom(world) % CHECKPOINT_CHOICES;
    // One more draw at most: a second repeat stands.
    if (next == checkpointTracker.current) next = nextRandom(world) % CHECKPOINT_CHOICES;
    checkpointTracker.current = next;
}

void spinMarker(RaceWorld& world, float dt) {
    world.markerSpin += dt * 20.0f;
    // A single subtraction: 359 + 2 becomes 1. Exactly 360 stays, because the test is strictly
    // greater.
    if (world.markerSpin > 360.0f) world.markerSpin -= 360.0f;
}
