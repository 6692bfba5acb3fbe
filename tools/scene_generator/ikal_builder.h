#pragma once

#include "mesh_builder.h"

// The flying craft, in its own coordinates: nose towards -z, up +y, its roll axis on the
// z axis. The program turns it 180 degrees about y, so it flies nose first along +z.
void buildIkal(MeshBuilder& mesh);
