// The three short effects, synthesised: the horn, the checkpoint swish and the mine boing.
#pragma once

#include <vector>

// Each returns mono samples in [-1, 1] at EFFECT_SAMPLE_RATE.
std::vector<float> makeHorn();
std::vector<float> makeSwish();
std::vector<float> makeBoing();
