// Sounds the race steps cause, queued as cues for the top of the frame to play.
#pragma once

#include <cstdint>

// What the race makes a sound for; the race frame turns each into the sound that plays it.
enum RaceCue : uint8_t {
    RACE_CUE_SWISH,  // a car scored the checkpoint
    RACE_CUE_BOING,  // a mine threw a car
    RACE_CUE_COUNT,
};

// Room for every mine throwing every car in one frame, and the swish.
constexpr int32_t CUE_CAPACITY = 512;

// The cues of one step, in the order they happened; the caller plays them and clears the queue.
struct CueQueue {
    RaceCue cues[CUE_CAPACITY];
    int32_t count = 0;

    void push(RaceCue cue) {
        if (count < CUE_CAPACITY) cues[count++] = cue;
    }
    void clear() { count = 0; }
};
