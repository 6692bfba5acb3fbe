#pragma once

#include "mesh_builder.h"

// The main occluder: two rows of lattice pylons along z carrying suspension cables and
// decks, box girders and perforated membranes overhead, trees and hanging vines, on a
// rolling ground; and along the eye's whole drift beyond it, the valley with its
// gantries, groves, river and low clouds. The eye's corridor is kept clear.
void buildTenso(MeshBuilder& mesh);
