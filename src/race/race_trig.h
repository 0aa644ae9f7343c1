// Sine and cosine for the simulation, the same to the last bit on every system: the C libraries' own
// float sine differs between Linux and Windows in the last bit, and a race replayed on the other system
// would drift from there.
#pragma once

float raceSin(float radians);
float raceCos(float radians);
