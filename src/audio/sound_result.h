// Result codes of the sound system's mixer calls, and the fixed sentence for each.
#pragma once

#include <cstdint>

// Our own numbering: SDL2_mixer reports failures as -1 or a null pointer plus a text, so each
// failing step of the sound system gets its own code here.
enum SoundResult : int32_t {
    SOUND_OK = 0,
    SOUND_ERR_AUDIO_START = 1,  // SDL's audio subsystem would not start: no usable audio driver
    SOUND_ERR_DEVICE = 2,       // the output device would not open
    SOUND_ERR_CHANNELS = 3,     // the mixer gave fewer channels than asked for
    SOUND_ERR_MUSIC_LOAD = 4,   // the music file is missing, unreadable or not a known format
    SOUND_ERR_EFFECT_LOAD = 5,  // an effect file is missing, unreadable or not a known format
    SOUND_ERR_MUSIC_PLAY = 6,   // the music would not start
    SOUND_ERR_EFFECT_PLAY = 7,  // an effect would not start on the channel chosen for it
    SOUND_ERR_MUSIC_POLL = 8,   // the music's position or length could not be read
};

// The sentence for a code; every code outside the table gets the same "unknown" sentence.
const char* soundResultText(int32_t code);
