#pragma once

#include "mesh_builder.h"

// The ground under the structure and along the whole drift: round the structure a
// valley strip between two ridges, with land climbing on beyond them; along +z a long
// valley whose walls rise into hills on both sides of the eye's path.
void addGround(MeshBuilder& mesh);

// Ground height at (x, z); everything that stands on the ground uses it.
double groundHeight(double x, double z);
// Middle of the long valley's floor at z (the drift path runs along x = -10).
double valleyCentre(double z);
// Height of the ground as its mesh has it (flat between its corners) at (x, z), for z
// over the long valley's coarse rows (from kValleyMeshStart on).
double groundMeshHeight(double x, double z);
constexpr double kValleyMeshStart = 6600.0;

// The ground's extent along z: beyond the eye's last position, and round the far end
// of the structure a little into the sky's cap. The two ends are the extent of the
// whole structure, and place the partition's first cut (its z extent in 16 slabs) at
// z 1887: the start view draws the slab it stands in, up to there, and not the one
// beyond, which lies wholly outside its frustum for the first 17 s of the drift as
// long as nothing of the structure stands right of kStartViewRight nor above 2000.
const double kGroundNear = -5800.0, kGroundFar = 117200.0;
const double kStartViewRight = 1100.0;
