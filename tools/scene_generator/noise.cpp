/*
 * Layers three functions: fractalNoise sums octaves of valueNoise, which blends the latticeHash
 * values at the four corners of a unit cell.
 */
#include "noise.h"

#include <cmath>

double latticeHash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
                 seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return (h & 0xFFFFFFu) / 16777215.0;
}

double valueNoise(double x, double y, uint32_t seed) {
    // Rounding down rather than towards zero keeps cells continuous across the axes: x = -0.3
    // gives x0 = -1 and fx = 0.7.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    double fx = x - x0, fy = y - y0;
    double sx = fx * fx * (3.0 - 2.0 * fx), sy = fy * fy * (3.0 - 2.0 * fy);
    double a = latticeHash(x0, y0, seed), b = latticeHash(x0 + 1, y0, seed);
    double c = latticeHash(x0, y0 + 1, seed), d = latticeHash(x0 + 1, y0 + 1, seed);
    double top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

double fractalNoise(double x, double y, int octaves, uint32_t seed) {
    double sum = 0.0, amplitude = 1.0, total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u) * amplitude;
        total += amplitude;
        amplitude *= 0.5;
        x *= 2.0;
        y *= 2.0;
    }
    // Dividing by the summed weights restores the 0 to 1 range; three octaves weigh 1.75. It needs
    // at least one octave.
    return sum / total;
}
