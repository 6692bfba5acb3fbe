#pragma once

#include <cstdint>

// Smooth value noise in [0, 1] from a hashed integer lattice; seeded and free of any
// library random source, so textures come out identical on every run.
double valueNoise(double x, double y, uint32_t seed);
// Sum of octaves of valueNoise, normalised to [0, 1].
double fractalNoise(double x, double y, int octaves, uint32_t seed);
// Hash of a lattice point to [0, 1].
double latticeHash(int x, int y, uint32_t seed);
