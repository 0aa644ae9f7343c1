// Fuzz target for the checkpoint file reader: all or nothing, trailing records over the head slots.
#include <cstring>

#include "fuzz_support.h"
#include "platform/script.h"
#include "race/checkpoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    removeScratchAtExit();
    // A recognisable tracker, so that a rejected file can be seen to leave it alone.
    CheckpointTracker tracker;
    std::memset(&tracker, 0xA5, sizeof tracker);
    const CheckpointTracker before = tracker;

    bool loaded = loadCheckpointFile(tracker, writeScratch(data, size));

    int64_t count = size >= 4 ? readI32(data) : -1;
    bool expected = size >= size_t(CHECKPOINT_FILE_HEAD_SIZE) && count >= 0 && count <= CHECKPOINT_SLOTS &&
                    int64_t(size) >= CHECKPOINT_FILE_HEAD_SIZE + 12 * count;
    FUZZ_CHECK(loaded == expected);
    if (!loaded) {
        FUZZ_CHECK(std::memcmp(&before, &tracker, sizeof before) == 0);
    } else {
        FUZZ_CHECK(tracker.count == count);
        for (int64_t i = 0; i < CHECKPOINT_SLOTS; ++i) {
            const uint8_t* record = i < count ? data + CHECKPOINT_FILE_HEAD_SIZE + 12 * i : data + 4 + 12 * i;
            FUZZ_CHECK(std::memcmp(&tracker.points[i], record, 12) == 0);
        }
        // The fields the file does not hold keep their values.
        FUZZ_CHECK(tracker.state == before.state && tracker.current == before.current &&
                   tracker.arrivingOpponent == before.arrivingOpponent &&
                   tracker.playerWins == before.playerWins);
        FUZZ_CHECK(std::memcmp(&tracker.radius, &before.radius, sizeof before.radius) == 0);
    }
    scriptClearMessages();
    return 0;
}
