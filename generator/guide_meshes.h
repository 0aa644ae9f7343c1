// The race's marks: the guide arrow over the player's taxi, the pick-up marker and the mine.
#pragma once

#include "assets/mesh_file.h"

// The arrow, in the frame the game draws it in: 5 above the car's origin, which is 27 above the road,
// turned about y toward the checkpoint. Its outline in (x, z) points along -z; its head rises to a point,
// so every chase camera, low behind the car, meets a slope of it face on, whichever way it points.
// Its bottom floats ARROW_LOW_Y + 5 above the car's origin: clear of the roof sign (10 below the arrow's
// origin) and above the eye of the roof-level camera (5 below it), which sees the arrow over the road
// ahead, never in front of it. The arrow starts over the windscreen and reaches forward, away from that
// camera, 25 behind the car.
constexpr float ARROW_TIP_Z = -38, ARROW_NECK_Z = -19, ARROW_TAIL_Z = -4;
constexpr float ARROW_HEAD_HALF_WIDTH = 20, ARROW_SHAFT_HALF_WIDTH = 9.5f;
constexpr float ARROW_THICKNESS = 3, ARROW_HEAD_RISE = 6, ARROW_LOW_Y = -3.5f;

// The marker, before the game scales it by 2: a starburst of spikes round a small core.
constexpr float MARKER_CORE_RADIUS = 7, MARKER_TIP_RADIUS = 18, MARKER_SPIKE_RADIUS = 3;

// The mine, resting on the road at its origin. A car throws it when their centres are 35 apart, when a
// taxi's nose (28 ahead of its centre) reaches the mine's body: the body's radius is 35 - 28.
constexpr float MINE_BODY_RADIUS = 7, MINE_BODY_HEIGHT = 7;
constexpr int MINE_SPIKES = 6;
constexpr float MINE_SPIKE_REACH = 11, MINE_SPIKE_RISE = 0.35f, MINE_SPIKE_RADIUS = 1.6f;

// Points along -z; see the constants above.
MeshFile makeArrowMesh();
// A starburst centred on its origin; the game scales it by 2 and spins it about all three axes.
MeshFile makeMarkerMesh();
// A dark drum with bright spikes, resting on its origin.
MeshFile makeMineMesh();
