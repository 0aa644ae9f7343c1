// The heading from a point toward a target, shared by the guide arrow and the opponent drivers.
#pragma once

struct RaceWorld;

// The heading in (0, 360) at which a car at (px, pz) driving forward moves toward (tx, tz). When the
// two points share an x or a z exactly, returns the last result unchanged.
// The world's lastBearing keeps that last result, whichever caller produced it: the race frame's
// guide-arrow bearing (worked out before the opponents step), then each opponent's steering in turn. Read
// back by the next call whose points share an x or a z, so such an opponent steers by the arrow's bearing
// or by the previous opponent's.
float bearingTo(RaceWorld& world, float tx, float tz, float px, float pz);
