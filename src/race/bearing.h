// The heading from a point toward a target, shared by the guide arrow and the opponent drivers.
#pragma once

// The last result of bearingTo, whichever caller produced it; 0 at load, never reset. Written by every
// bearingTo call: the race frame's guide-arrow bearing (worked out before the opponents step), then each
// opponent's steering in turn. Read back by the next call whose points share an x or a z, so such an
// opponent steers by the arrow's bearing or by the previous opponent's.
extern float lastBearing;

// The heading in (0, 360) at which a car at (px, pz) driving forward moves toward (tx, tz). When the
// two points share an x or a z exactly, returns the last result unchanged.
float bearingTo(float tx, float tz, float px, float pz);
