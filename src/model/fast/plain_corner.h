#pragma once

#include <cstdint>
#include <cstring>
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

// The value of the `size` digits at `p`, 1 to 8 of them, followed by readable bytes. The
// corner reader has already found them to be digits; taken eight bytes at once, the
// pairs, quads and the whole combine by multiplication, five times faster than a digit
// at a time (or std::from_chars, which would check them again) over the million corners
// of a large model.
inline int cornerDigits(const char* p, int size) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    // Right-aligned, the missing leading digits are zeros.
    v = (v - 0x3030303030303030u) << (8 * (8 - size));
    v = (v * 10) + (v >> 8);
    const uint64_t mask = 0x000000FF000000FFu;
    return int((((v & mask) * 0x000F424000000064u) + (((v >> 16) & mask) * 0x0000271000000001u)) >>
               32);
}

namespace cornerDetail {

#if defined(__SSE2__)
// The digit and slash positions of the 32 bytes at p, as bit masks (bit i for byte i).
inline void digitsAndSlashes(const char* p, uint32_t& digits, uint32_t& slashes) {
    // Two 16-byte compares for each; the pieces are the runs of digits, so their starts and
    // ends come off the masks at once and the numbers are converted independently of each
    // other.
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i slash = _mm_set1_epi8('/');
    // '0' to '9' move to the bottom of the signed range, where one compare finds them.
    const __m128i toBottom = _mm_set1_epi8(char('0' ^ 0x80));
    const __m128i belowTen = _mm_set1_epi8(char(-128 + 10));
    auto maskOf = [](__m128i a, __m128i b) {
        return uint32_t(_mm_movemask_epi8(a)) | uint32_t(_mm_movemask_epi8(b)) << 16;
    };
    slashes = maskOf(_mm_cmpeq_epi8(low, slash), _mm_cmpeq_epi8(high, slash));
    digits = maskOf(_mm_cmplt_epi8(_mm_sub_epi8(low, toBottom), belowTen),
                    _mm_cmplt_epi8(_mm_sub_epi8(high, toBottom), belowTen));
}

// The corner of the `length` (1 to 32) bytes at p, all digits or slashes, given their masks
// (no bits at or past `length`).
inline bool cornerOfMasks(const char* p, uint32_t digits, uint32_t slashes, CornerIndices& corner) {
    // The pieces are the runs of digits; each form has its slashes in fixed places after
    // the runs' ends, which one compare checks, leading and trailing slashes included.
    uint32_t starts = digits & ~(digits << 1);
    uint32_t ends = digits & ~(digits >> 1);
    uint32_t second = starts & (starts - 1), third = second & (second - 1);
    uint32_t secondEnd = ends & (ends - 1), thirdEnd = secondEnd & (secondEnd - 1);
    if (third) {
        // v/vt/vn, the usual form, without a loop: one slash after each of the first two.
        if ((third & (third - 1)) || slashes != (ends ^ thirdEnd) << 1) return false;
        int start0 = __builtin_ctz(starts), start1 = __builtin_ctz(second);
        int start2 = __builtin_ctz(third);
        int size0 = __builtin_ctz(ends) - start0 + 1, size1 = __builtin_ctz(secondEnd) - start1 + 1;
        int size2 = __builtin_ctz(thirdEnd) - start2 + 1;
        // Nine digits and more may leave the int range: the general way saturates them.
        if ((size0 > 8) | (size1 > 8) | (size2 > 8)) return false;
        corner.index[0] = cornerDigits(p + start0, size0);
        corner.index[1] = cornerDigits(p + start1, size1);
        corner.index[2] = cornerDigits(p + start2, size2);
        corner.has = cornerFull;
        return true;
    }
    // v (no slash), v/vt (one after the first run) or v//vn (two).
    uint32_t after = (ends & ~secondEnd) << 1;
    unsigned has = !second && !slashes                         ? cornerPosition
                   : second && slashes == after                ? cornerPosition | cornerTexture
                   : second && slashes == (after | after << 1) ? cornerPosition | cornerNormal
                                                               : 0;
    if (!has) return false;
    int start0 = __builtin_ctz(starts), size0 = __builtin_ctz(ends) - start0 + 1;
    if (size0 > 8) return false;
    corner.index[0] = cornerDigits(p + start0, size0);
    if (second) {
        int start1 = __builtin_ctz(second), size1 = __builtin_ctz(secondEnd) - start1 + 1;
        if (size1 > 8) return false;
        corner.index[has & cornerTexture ? 1 : 2] = cornerDigits(p + start1, size1);
    }
    corner.has = has;
    return true;
}
#endif

} // namespace cornerDetail

// The usual corner, one of the four forms in positive digits and slashes only and at most
// 32 characters, read without splitting it first; false for anything else, which then
// takes the general way. The token must be followed by 32 readable bytes (the reader's
// lines are).
inline bool readPlainCorner(std::string_view token, CornerIndices& corner) {
#if defined(__SSE2__)
    size_t length = token.size();
    if (length - 1 >= 32) return false;
    uint32_t digits, slashes;
    cornerDetail::digitsAndSlashes(token.data(), digits, slashes);
    uint32_t inside = uint32_t((uint64_t(1) << length) - 1);
    digits &= inside;
    slashes &= inside;
    if ((digits | slashes) != inside) return false;
    return cornerDetail::cornerOfMasks(token.data(), digits, slashes, corner);
#else
    (void)token;
    (void)corner;
    return false;
#endif
}

// readPlainCorner for a corner in a line that is not split yet: the corner is the run of
// digits and slashes from `p` on, up to the line's `end` at the most. Its length, or 0 when
// that run is not a plain corner or goes on for 32 bytes; what follows the run is the
// caller's to check. `p` must be followed by 32 readable bytes.
inline size_t readPlainCornerAt(const char* p, const char* end, CornerIndices& corner) {
#if defined(__SSE2__)
    uint32_t digits, slashes;
    cornerDetail::digitsAndSlashes(p, digits, slashes);
    const uint32_t run = ~(digits | slashes);
    size_t length = run ? size_t(__builtin_ctz(run)) : 32;
    if (length > size_t(end - p)) length = size_t(end - p);
    if (length == 0 || length == 32) return 0;
    const uint32_t inside = (uint32_t(1) << length) - 1;
    return cornerDetail::cornerOfMasks(p, digits & inside, slashes & inside, corner) ? length : 0;
#else
    (void)p;
    (void)end;
    (void)corner;
    return 0;
#endif
}
