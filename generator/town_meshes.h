// The town's meshes: road, grass, the skyline beyond the fence (the logo mesh) and the fence.
#pragma once

#include "assets/mesh_file.h"

MeshFile makeRoadMesh();
MeshFile makeGrassMesh();
MeshFile makeLogoMesh();
// In the fence's own frame, which the game draws 77 units down: the road lies at y = 50 here.
MeshFile makeFenceMesh();
