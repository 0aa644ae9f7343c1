// The town's meshes: road, grass, logo gantry, fence, and the mine.
#pragma once

#include "assets/mesh_file.h"

MeshFile makeRoadMesh();
MeshFile makeGrassMesh();
MeshFile makeLogoMesh();
// In the fence's own frame, which the game draws 77 units down: the road lies at y = 50 here.
MeshFile makeFenceMesh();
// A spiked ball resting on the road at its origin.
MeshFile makeMineMesh();
