// The sound system: the looping music, the horn, the checkpoint swish and the mine boing.
#pragma once

class SoundSystem {
public:
    // Opens the audio device, loads the effects and starts the music; once, at start-up.
    void init();
    // Horn key, mixer service and music poll; every frame.
    void serviceFrame();
    void playHorn();
    void playSwish();
    void playBoing();
};

extern SoundSystem soundSystem;
