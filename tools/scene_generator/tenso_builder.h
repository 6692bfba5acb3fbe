#pragma once

#include "mesh_builder.h"

// The main occluder: two rows of lattice pylons along z carrying suspension cables and
// decks, box girders and perforated membranes overhead, trees and hanging vines, on a
// rolling ground. The camera's corridor between the rows is kept clear.
void buildTenso(MeshBuilder& mesh);
