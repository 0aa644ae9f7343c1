// The race's marks: the guide arrow over the player's taxi, the pick-up marker and the mine.
#pragma once

#include "assets/mesh_file.h"

// The guide arrow, in the frame the game draws it in: 5 above the car's origin (which is 27 above the
// road), turned about y toward the checkpoint. Two flat chevrons, below the eye of the roof-level camera
// (5 below the origin, 25 behind the car), so every camera looks down on them.
// The inner one lies 3 over the roof, round the roof sign (10 below the origin, within 6.5 of the
// centre): near enough the centre that pointing back it stays in the roof-level camera's picture, low
// enough that it then lies below the sign, over the roof, not over the road ahead.
// The outer one lies on the road well ahead of the car and shows the way from the high cameras. On the
// road, a chase camera sees it below the HUD's left column whichever way it points; pointing back it
// lies behind the roof-level and close chase cameras (25, 70 and 100 behind the car) and below the far
// one's picture. Nothing lies between the two, where pointing back it would fill a close camera's view.
struct ArrowChevron {
    float tip, notch, wing;  // distances from the centre along the arrow
    float halfWidth;         // of the wings
    float y;                 // the wings' height; the middle line lies ARROW_RIDGE higher
};
constexpr ArrowChevron ARROW_INNER = {15, 10, 7, 7, -10.5f};       // the roof is at -13.5
constexpr ArrowChevron ARROW_OUTER = {140, 120, 104, 28, -31.4f};  // the road is at -32
constexpr float ARROW_RIDGE = 0.8f;

// The marker, before the game scales it by 2: a starburst of spikes round a small core.
constexpr float MARKER_CORE_RADIUS = 7, MARKER_TIP_RADIUS = 15, MARKER_SPIKE_RADIUS = 3;

// The mine, resting on the road at its origin. A car throws it when their centres are 35 apart, when a
// taxi's nose (28 ahead of its centre) reaches the mine's body: the body's radius is 35 - 28.
constexpr float MINE_BODY_RADIUS = 7, MINE_BODY_HEIGHT = 8;
constexpr int MINE_SPIKES = 6;
constexpr float MINE_SPIKE_REACH = 12.5f, MINE_SPIKE_RISE = 0.35f, MINE_SPIKE_RADIUS = 2.0f;

// Points along -z; see the constants above.
MeshFile makeArrowMesh();
// A starburst centred on its origin; the game scales it by 2 and spins it about all three axes.
MeshFile makeMarkerMesh();
// A dark drum with bright spikes, resting on its origin.
MeshFile makeMineMesh();
