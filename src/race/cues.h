// Sounds the race steps cause, queued as cues for the top of the frame to play.
#pragma once

#include <cstdint>

#include "audio/sound_table.h"

// Room for every mine throwing every car in one frame, and the swish.
constexpr int32_t CUE_CAPACITY = 512;

// The cues of one step, in the order they happened; the caller plays them and clears the queue.
struct CueQueue {
    SoundCue cues[CUE_CAPACITY];
    int32_t count = 0;

    void push(SoundCue cue) {
        if (count < CUE_CAPACITY) cues[count++] = cue;
    }
    void clear() { count = 0; }
};
