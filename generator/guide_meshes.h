// The guide arrow over the player's taxi and the spinning pick-up marker.
#pragma once

#include "assets/mesh_file.h"

// Points along -z, centred on its origin, flat and thick enough to read from behind and above.
MeshFile makeArrowMesh();
// A ring centred on its origin; the game scales it by 2 and spins it about all three axes.
MeshFile makeMarkerMesh();
