// Renders the generated content with the game's own loaders and drawing, for the content tests.
#pragma once

#include <functional>
#include <string>

#include "platform/script.h"

// Opens the game's off-screen window, changes to the folder holding the generated doku/ and loads
// every asset; false (with the reason in `failure`) when that is not possible.
bool openContentScene(std::string* failure);

// A camera placed like the game's chase camera: `distance` behind a car at (x, 0, z) facing heading 0
// (toward -z), `height` above it, pitched by `pitch` degrees.
struct ChaseView {
    float x, z, distance, height, pitch;
};
// An eye and a point looked at, with an up direction.
struct FreeView {
    float eye[3], target[3], up[3];
};

// The race scene with the seven cars on their start places, mines and marker near the start.
void drawRaceScene();
void applyView(const ChaseView& view);
void applyView(const FreeView& view);
// Clears, sets up the 3D state the race frame leaves for the town, draws `scene`, reads the picture.
template <typename View>
Picture renderScene(const View& view, bool withSpeedometer = false, float speed = 0);
// The same, drawing `draw` instead of the race scene.
template <typename View>
Picture renderDrawing(const View& view, const std::function<void()>& draw);
// The pick-up marker's height above the car's origin: where the generated checkpoint file puts the
// first checkpoint.
float markerHeight();
// The chase camera of each mode (0 to 5) behind a car at (x, 0, z) facing -z.
ChaseView chaseMode(int mode, float x, float z);
// Where the generated doku/ folder is (ZARVOLA_ASSETS).
std::string assetFolder();
// Writes a picture for a person to look at: <temp>/content-<name>.png.
void keepPicture(const Picture& picture, const std::string& name);
