#pragma once

#include "mesh_builder.h"

// A sphere seen from inside, textured with an equirectangular image (u the azimuth,
// v = 1 the zenith). The program draws the sky turned 180 degrees about x, so the file
// holds every point at (x, -y, -z) of where it is seen.
void buildSky(MeshBuilder& mesh, double radius, const std::string& material);
