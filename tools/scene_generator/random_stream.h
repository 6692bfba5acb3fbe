#pragma once

#include <cstdint>

// Seeded pseudo-random numbers with a fixed algorithm (splitmix64), so that every run and
// every platform builds the same scene; the standard distributions do not promise that.
class RandomStream {
  public:
    explicit RandomStream(uint64_t seed) : state(seed) {}

    uint64_t next();
    // Uniform in [0, 1).
    double unit();
    double range(double low, double high) { return low + (high - low) * unit(); }
    // Uniform integer in [0, count).
    int index(int count);

  private:
    uint64_t state;
};
