#pragma once

#include <string>

// Decimal text for a coordinate, rounded to the given number of decimals, with trailing
// zeros dropped and never a "-0". Built from integers only, so the text is the same
// under every locale and C library.
std::string formatFixed(double value, int decimals);
