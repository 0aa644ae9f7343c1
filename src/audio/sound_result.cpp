// The sentences of the sound system's result codes.
#include "audio/sound_result.h"

namespace {

// One row of the text table: a result code paired with its fixed sentence.
struct SoundResultEntry {
    SoundResult code;
    const char* text;
};

// Searched from the top by soundResultText, so a code listed twice would always answer with its
// first row's sentence.
const SoundResultEntry SOUND_RESULT_TEXTS[] = {
    {SOUND_OK, "No error."},
    {SOUND_ERR_AUDIO_START, "The audio system could not be started."},
    {SOUND_ERR_DEVICE, "No sound output device could be opened."},
    {SOUND_ERR_CHANNELS, "The mixer could not provide every mixing channel."},
    {SOUND_ERR_MUSIC_LOAD, "The music file could not be read."},
    {SOUND_ERR_EFFECT_LOAD, "A sound effect file could not be read."},
    {SOUND_ERR_MUSIC_PLAY, "The music could not be started."},
    {SOUND_ERR_EFFECT_PLAY, "A sound effect could not be started."},
    {SOUND_ERR_MUSIC_POLL, "The music's position could not be read."},
};

}  // namespace

const char* soundResultText(int32_t code) {
    for (const SoundResultEntry& entry : SOUND_RESULT_TEXTS) {
        if (entry.code == code) return entry.text;
    }
    // Any code outside the table, such as a negative one or one above SOUND_ERR_MUSIC_POLL,
    // reaches this sentence.
    return "Unknown sound error.";
}
