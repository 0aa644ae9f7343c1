// The three short effects, synthesised: the horn, the checkpoint swish and the mine boing.
#pragma once

#include <vector>

#include "audio/sound_table.h"

// Every effect peaks here, -6 dBFS: loud over the music, with room for several at once.
constexpr float EFFECT_PEAK = 0.5f;

// Each returns mono samples in [-1, 1] at EFFECT_SAMPLE_RATE.
std::vector<float> makeHorn();
std::vector<float> makeSwish();
std::vector<float> makeBoing();
// The effect the game plays for `cue`.
std::vector<float> makeEffect(SoundCue cue);
