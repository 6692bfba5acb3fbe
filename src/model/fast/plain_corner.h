#pragma once

#include "model/fast/scan_number.h"

#include <cstdint>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The usual corner, digits and slashes only and at most 32 characters, read without
// splitting it first; false for anything else, which then takes the general way. Gives
// the same numbers as splitting and converting. The token must be followed by 32 readable
// bytes (the reader's lines are).
inline bool readPlainCorner(std::string_view token, int (&values)[3], int& count) {
#if defined(__SSE2__)
    size_t length = token.size();
    if (length - 1 >= 32) return false;
    const char* p = token.data();
    // Two 16-byte compares give the digit and slash positions as bit masks; the pieces are
    // the runs of digits, so their starts and ends come off the masks at once and the
    // numbers are converted independently of each other.
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i slash = _mm_set1_epi8('/');
    // '0' to '9' move to the bottom of the signed range, where one compare finds them.
    const __m128i toBottom = _mm_set1_epi8(char('0' ^ 0x80));
    const __m128i belowTen = _mm_set1_epi8(char(-128 + 10));
    auto maskOf = [](__m128i a, __m128i b) {
        return uint32_t(_mm_movemask_epi8(a)) | uint32_t(_mm_movemask_epi8(b)) << 16;
    };
    uint32_t inside = uint32_t((uint64_t(1) << length) - 1);
    uint32_t slashes = maskOf(_mm_cmpeq_epi8(low, slash), _mm_cmpeq_epi8(high, slash)) & inside;
    uint32_t digits = maskOf(_mm_cmplt_epi8(_mm_sub_epi8(low, toBottom), belowTen),
                             _mm_cmplt_epi8(_mm_sub_epi8(high, toBottom), belowTen)) &
                      inside;
    if ((digits | slashes) != inside) return false;
    uint32_t starts = digits & ~(digits << 1);
    uint32_t ends = digits & ~(digits >> 1);
    // Slashes only, or more than three pieces: the general way decides.
    if (!starts) return false;
    uint32_t second = starts & (starts - 1);
    uint32_t third = second & (second - 1);
    if (third && !(third & (third - 1))) {
        // Three pieces, the usual v/vt/vn, without a loop.
        uint32_t secondEnd = ends & (ends - 1);
        uint32_t thirdEnd = secondEnd & (secondEnd - 1);
        int start0 = __builtin_ctz(starts), start1 = __builtin_ctz(second);
        int start2 = __builtin_ctz(third);
        int size0 = __builtin_ctz(ends) - start0 + 1, size1 = __builtin_ctz(secondEnd) - start1 + 1;
        int size2 = __builtin_ctz(thirdEnd) - start2 + 1;
        // Nine digits and more may leave the int range: the general way saturates them.
        if ((size0 > 8) | (size1 > 8) | (size2 > 8)) return false;
        values[0] = int(scanDetail::digitsAt(p + start0, size0));
        values[1] = int(scanDetail::digitsAt(p + start1, size1));
        values[2] = int(scanDetail::digitsAt(p + start2, size2));
        count = 3;
        return true;
    }
    count = 0;
    do {
        int start = __builtin_ctz(starts);
        int size = __builtin_ctz(ends) - start + 1;
        // Nine digits and more may leave the int range: the general way saturates them.
        if (size > 8 || count == 3) return false;
        values[count++] = int(scanDetail::digitsAt(p + start, size));
        starts &= starts - 1;
        ends &= ends - 1;
    } while (starts);
    return true;
#else
    (void)token;
    (void)values;
    (void)count;
    return false;
#endif
}
