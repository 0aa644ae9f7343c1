// The sound system: the looping music and the effects of the sound table.
#pragma once

#include <cstdint>

#include "audio/sound_result.h"
#include "audio/sound_table.h"

// What the backend keeps for a loaded effect and for the streamed music; the game only holds the
// pointers, so no caller needs the backend's headers.
struct EffectSound;
struct MusicStream;

constexpr int SOUND_CHANNEL_COUNT = 32;
constexpr int SOUND_FREQUENCY = 44100;  // Hz
// The final mix is soft-limited below full scale before it leaves for the device.
constexpr int SOUND_CHUNK_SAMPLES = 1024;  // mixer buffer per callback, about 23 ms
// The sound library version we build for, packed as the backend reads `version`; a system library
// below it gets the warning.
extern const uint32_t REQUIRED_SOUND_VERSION;

class SoundSystem {
public:
    // Opens the audio device, loads the effects and starts the music; once, as start-up's last step.
    void init();
    // Horn (one more copy every frame the horn control is down), mixer service and music poll; every
    // frame, in every game state.
    void serviceFrame(bool hornDown);
    // Starts one more copy of the cue's effect and forgets it.
    void play(SoundCue cue);
    // Reports a failed mixer step in a "Hata" box; SOUND_OK shows nothing.
    void checkResult(int32_t code);
    // Warns when the sound library is older than the one we build for; the game goes on either way.
    void checkVersion();
    // The player's volumes, as parts `of` full: kept, and put into force now and whenever the device opens.
    void setVolumes(int32_t music, int32_t effects, int32_t of);

    // Set once SDL's audio and the mixer's device are up. False means silence: every later
    // operation does nothing and shows nothing, so a machine without sound stays playable.
    bool system;
    uint32_t version;    // the sound library in use, packed as REQUIRED_SOUND_VERSION
    MusicStream* music;  // streamed from its file while it plays
    // By cue; the effects are loaded whole, null when the file could not be read.
    EffectSound* effects[SOUND_CUE_COUNT];
    // The music has started (it plays on its own stream, not on an effect channel). Cleared when
    // its position cannot be read, which ends the poll but not the music.
    bool musicChannel;
    bool musicPlaying;                           // as polled by the last serviceFrame
    uint32_t musicPosition;                      // ms, as polled by the last serviceFrame
    uint32_t musicLength;                        // ms, as polled by the last serviceFrame
    uint32_t effectsStarted;                     // effects started so far
    uint32_t channelStart[SOUND_CHANNEL_COUNT];  // effectsStarted at each channel's last start
    int32_t musicVolume = -1;                    // mixer units (0 to 128); -1: the mixer's own, full
    int32_t effectsVolume = -1;                  // mixer units (0 to 128); -1: the mixer's own, full

private:
    void playEffect(EffectSound* effect);
    int chooseChannel() const;
    EffectSound* loadEffect(const char* path);
    // Every effect of the sound table, in its order.
    void loadEffects();
    void pollMusic();
    void applyVolumes();
};

// The one sound system; zero until start-up's init, never reset, its sounds live until the process ends.
extern SoundSystem soundSystem;
