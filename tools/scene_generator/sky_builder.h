#pragma once

#include "mesh_builder.h"
#include "sky_shape.h"

// The sky vault of SkyShape seen from inside, its texture laid over the shape's two
// parameters: u = s / length() along it, v = phi / (2 pi) round it. The program draws
// the sky turned 180 degrees about x, so the file holds every point at (x, -y, -z) of
// where it is seen.
void buildSky(MeshBuilder& mesh, const SkyShape& shape, const std::string& material);
