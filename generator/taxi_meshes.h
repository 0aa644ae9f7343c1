// The taxi model's meshes: body, wheels, glass, lettering, lamps and bumper.
#pragma once

#include "assets/mesh_file.h"

MeshFile makeBodyMesh();
// Centred on the hub, turning about x; `right` for the +x side (its hubcap faces +x).
MeshFile makeWheelMesh(bool right);
MeshFile makeGlassMesh();
// The roof sign's "TAKSI", in the frame the game draws it in (scaled and shifted, see taxi_shape.h).
MeshFile makeLetteringMesh();
enum LampKind { STOP_LAMP, BRAKE_LAMP, HANDBRAKE_LAMP };
MeshFile makeLampMesh(LampKind kind, bool right);
MeshFile makeBumperMesh();
