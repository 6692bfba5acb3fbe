#pragma once

#include <cstddef>

// Counts the calls of every form of the global operator new that the calling thread makes between
// start and stop. The test program replaces operator new to do this.
void startCountingAllocations();
size_t stopCountingAllocations();
