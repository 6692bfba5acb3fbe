/*
 * Backs the inline scanners with a strtof fallback for text they decline, and with the power
 * tables they index by digit count or decimal exponent.
 */
#include "model/fast/scan_number.h"

#include <cstdlib>
#include <string>

namespace scanDetail {

// strtof needs a terminated string, so the text is copied; 127 characters still fit `small` with
// their terminator.
float slowFloat(const char* begin, const char* end, const char** stop) {
    size_t length = end - begin;
    char small[128];
    std::string large;
    char* copy = small;
    if (length >= sizeof small) {
        large.assign(begin, length);
        copy = &large[0];
    } else {
        std::memcpy(small, begin, length);
        small[length] = '\0';
    }
    char* after = copy;
    float value = std::strtof(copy, &after);
    // Without a number `after` stays at `copy`, so this gives `begin`.
    if (stop) *stop = begin + (after - copy);
    return value;
}

bool generalFloat(std::string_view text, float& value) {
    const char* stop;
    value = scanFloat(text, &stop);
    // Empty text also stops at its own end, so it is excluded explicitly.
    return !text.empty() && stop == text.data() + text.size();
}

const uint64_t integerPowersOfTen[9] = {1,      10,      100,      1000,     10000,
                                        100000, 1000000, 10000000, 100000000};

// Ends at 1e22, the last power of ten a double holds exactly.
const double powersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

const double reciprocalPowersOfTen[23] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                          1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                          1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

} // namespace scanDetail
