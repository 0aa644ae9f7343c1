// The checkpoint file: 50 marker places on the town's roads, the first one ahead of the start.
#pragma once

#include <string>
#include <vector>

#include "vec3.h"

constexpr int CHECKPOINT_COUNT = 50;
// The race draws the road at y = -27 and the cars' roofs below y = 0; the marker floats above them,
// where it can be seen over the traffic. Its lowest spike (30 below its centre) stays above the eyes of
// the close chase cameras (20 above a car at most), so at arrival it shows above the horizon, never over
// the road ahead. Arrivals are judged in x and z only.
constexpr float CHECKPOINT_Y = 56;

// Slot 0 is the junction ahead of the start; the others lie in four groups on the streets round the
// town's corners, CHECKPOINT_SPACING apart, filled from each corner outward. A new target is then either
// near, in the same group, where the marker shows in the view behind the car and its height in the
// picture tells how far it is, or a long drive across the town, where a player's quicker throttle and
// higher top speed count and the computer taxis meet the mines, which they never steer round.
constexpr float CHECKPOINT_SPACING = 400;
constexpr float CANDIDATE_STEP = 20;
std::vector<Vec3> chooseCheckpoints();
// The file: the count, the 50 slots, then the count's records again (the reader overwrites with them).
std::vector<unsigned char> encodeCheckpointFile(const std::vector<Vec3>& points);
bool writeCheckpointFile(const std::string& path);
