/*
 * Rounds the value to a scaled integer, then prints the whole part and the fraction separately.
 */
#include "number_format.h"

#include <cmath>
#include <cstdint>

std::string formatFixed(double value, int decimals) {
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    int64_t scaled = std::llround(value * static_cast<double>(scale));
    bool negative = scaled < 0;
    uint64_t magnitude = negative ? static_cast<uint64_t>(-scaled) : static_cast<uint64_t>(scaled);
    uint64_t whole = magnitude / static_cast<uint64_t>(scale);
    uint64_t fraction = magnitude % static_cast<uint64_t>(scale);

    std::string text = negative ? "-" : "";
    text += std::to_string(whole);
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // Puts back the leading zeros that to_string drops: 1.05 with three decimals leaves
        // fraction 50, padded to 050, then trimmed to 05.
        digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
        while (digits.back() == '0')
            digits.pop_back();
        text += '.';
        text += digits;
    }
    return text;
}
