/*
 * Steps a 64-bit state by a constant and scrambles it; unit() keeps the top 53 bits, which a
 * double holds exactly.
 */
#include "random_stream.h"

uint64_t RandomStream::next() {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double RandomStream::unit() {
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

int RandomStream::index(int count) {
    return static_cast<int>(unit() * count);
}
