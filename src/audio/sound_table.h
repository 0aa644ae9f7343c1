// The game's sounds: every effect cue with its file, and the music. Both sound backends load from this
// table, the asset generator writes its files and the content tests read them.
#pragma once

#include <cstdint>

// What a sound is played for. A step that causes one queues its cue; the top of the frame plays it.
enum SoundCue : uint8_t {
    CUE_HORN,   // the horn control is down (one more copy every frame it is)
    CUE_SWISH,  // a car scored the checkpoint
    CUE_BOING,  // a mine threw a car
    SOUND_CUE_COUNT,
};

struct SoundFile {
    SoundCue cue;
    const char* path;  // from the game's working folder
};

// One row per cue, in cue order, which is also the order the backends load them in.
constexpr SoundFile SOUND_TABLE[SOUND_CUE_COUNT] = {
    {CUE_HORN, "doku/ses/korna.wav"},
    {CUE_SWISH, "doku/ses/swish.wav"},
    {CUE_BOING, "doku/ses/boing.wav"},
};

constexpr bool soundTableInCueOrder() {
    for (int32_t i = 0; i < SOUND_CUE_COUNT; ++i)
        if (SOUND_TABLE[i].cue != i) return false;
    return true;
}
static_assert(soundTableInCueOrder(), "SOUND_TABLE's row i must be cue i");

// The looping music, streamed from its file.
constexpr const char* MUSIC_PATH = "doku/ses/czetekno.mp3";
