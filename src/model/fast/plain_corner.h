#pragma once

#include "model/fast/scan_number.h"

#include <cstdint>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The indices of one face corner as the file writes them: position, texture coordinate
// and normal, 1-based, negative ones counting back from the last element defined.
// `has` says which of the three the corner gives (the bits below): v, v/vt, v//vn or
// v/vt/vn.
struct CornerIndices {
    int index[3];
    unsigned has;
};
constexpr unsigned cornerPosition = 1, cornerTexture = 2, cornerNormal = 4;
constexpr unsigned cornerFull = cornerPosition | cornerTexture | cornerNormal;

// The usual corner, one of the four forms in positive digits and slashes only and at most
// 32 characters, read without splitting it first; false for anything else, which then
// takes the general way. The token must be followed by 32 readable bytes (the reader's
// lines are).
inline bool readPlainCorner(std::string_view token, CornerIndices& corner) {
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
    // Digits at both ends and at most two slashes: one of the four forms, each of its
    // pieces a run of digits.
    uint32_t bothEnds = 1u | (uint32_t(1) << (length - 1));
    uint32_t laterSlashes = slashes & (slashes - 1);
    if ((digits | slashes) != inside || (digits & bothEnds) != bothEnds ||
        (laterSlashes & (laterSlashes - 1)))
        return false;
    uint32_t starts = digits & ~(digits << 1);
    uint32_t ends = digits & ~(digits >> 1);
    if (laterSlashes && !(slashes & (slashes >> 1))) {
        // v/vt/vn, the usual form, without a loop.
        uint32_t second = starts & (starts - 1), third = second & (second - 1);
        uint32_t secondEnd = ends & (ends - 1), thirdEnd = secondEnd & (secondEnd - 1);
        int start0 = __builtin_ctz(starts), start1 = __builtin_ctz(second);
        int start2 = __builtin_ctz(third);
        int size0 = __builtin_ctz(ends) - start0 + 1, size1 = __builtin_ctz(secondEnd) - start1 + 1;
        int size2 = __builtin_ctz(thirdEnd) - start2 + 1;
        // Nine digits and more may leave the int range: the general way saturates them.
        if ((size0 > 8) | (size1 > 8) | (size2 > 8)) return false;
        corner.index[0] = int(scanDetail::digitsAt(p + start0, size0));
        corner.index[1] = int(scanDetail::digitsAt(p + start1, size1));
        corner.index[2] = int(scanDetail::digitsAt(p + start2, size2));
        corner.has = cornerFull;
        return true;
    }
    // v, v/vt or v//vn: the second piece, if any, is the texture index after one slash and
    // the normal index after two.
    unsigned has = !slashes       ? cornerPosition
                   : laterSlashes ? cornerPosition | cornerNormal
                                  : cornerPosition | cornerTexture;
    int slot = 0;
    do {
        int start = __builtin_ctz(starts);
        int size = __builtin_ctz(ends) - start + 1;
        if (size > 8) return false;
        corner.index[slot] = int(scanDetail::digitsAt(p + start, size));
        slot = has & cornerTexture ? 1 : 2;
        starts &= starts - 1;
        ends &= ends - 1;
    } while (starts);
    corner.has = has;
    return true;
#else
    (void)token;
    (void)corner;
    return false;
#endif
}
