#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Converts the start of `text` the way "%f" does: leading white space skipped, an
// optional sign, the longest valid prefix taken ("inf", "nan" and hexadecimal forms as
// the C library reads them), the rest ignored. Correctly rounded. A text without any
// number gives 0. `stop`, when given, is set to the end of the number read, or to the
// start of the text when there is none.
inline float scanFloat(std::string_view text, const char** stop = nullptr);

// How many readable bytes scanFloatPadded may touch past the end of its text.
constexpr size_t scanPadding = 16;

// scanFloat for a text followed in memory by scanPadding readable bytes (as the tokens of
// LineReader's lines are): it may read, never use, those bytes. `value` is what scanFloat
// gives; the result is true when the number is the whole text, nothing before or after
// it, as the readers require of a number token.
inline bool scanFloatPadded(std::string_view text, float& value);

// Converts the start of `text` the way "%d" does: leading white space, an optional
// sign and decimal digits. Values beyond the int range saturate; no digits gives 0.
inline int scanInt(std::string_view text);

// The readers convert millions of numbers, so the common forms are handled inline and
// only the rare ones leave for the C library.
namespace scanDetail {

// strtof on [begin, end), for everything the fast path does not take; `stop` as for
// scanFloat.
float slowFloat(const char* begin, const char* end, const char** stop);
// scanFloatPadded out of line, for what its short form does not take; keeps that one small.
bool generalFloat(std::string_view text, float& value);

extern const double powersOfTen[23];

inline bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
inline bool isDigit(char c) {
    return unsigned(c - '0') < 10u;
}

// Moves p past leading white space and an optional sign, as "%f" and "%d" read them;
// true when the sign was '-'.
inline bool skipSpaceAndSign(const char*& p, const char* end) {
    while (p < end && isSpace(*p))
        ++p;
    if (p < end && (*p == '+' || *p == '-')) return *p++ == '-';
    return false;
}

// Eight bytes from p (inside [begin, end)), little-endian; bytes past `end` read as zero,
// which is not a digit, and nothing outside the text is touched. Near the end the load
// is taken from end - 8 and shifted, so that it stays one plain 8-byte load.
inline uint64_t load8(const char* p, const char* begin, const char* end) {
    uint64_t v = 0;
    if (p >= end) return 0;
    if (end - p >= 8) {
        std::memcpy(&v, p, 8);
    } else if (end - begin >= 8) {
        std::memcpy(&v, end - 8, 8);
        v >>= 8 * (8 - (end - p));
    } else {
        for (int i = 0; p + i < end; ++i)
            v |= uint64_t(uint8_t(p[i])) << (8 * i);
    }
    return v;
}

// How many of the eight bytes, from the first on, are decimal digits.
inline int leadingDigits(uint64_t v) {
    const uint64_t high = 0xF0F0F0F0F0F0F0F0u, low = 0x0F0F0F0F0F0F0F0Fu;
    uint64_t bad = ((v & high) ^ 0x3030303030303030u) | (((v & low) + 0x0606060606060606u) & high);
    uint64_t nonZero =
        (((bad & 0x7F7F7F7F7F7F7F7Fu) + 0x7F7F7F7F7F7F7F7Fu) | bad) & 0x8080808080808080u;
    return nonZero ? __builtin_ctzll(nonZero) / 8 : 8;
}

// The value of the first n (1 to 8) bytes of v, all digits.
inline uint64_t digitsValue(uint64_t v, int n) {
    // Right-aligned, the missing leading digits are zeros; then pairs, quads and the
    // whole are combined by multiplication.
    v = (v - 0x3030303030303030u) << (8 * (8 - n));
    v = (v * 10) + (v >> 8);
    const uint64_t mask = 0x000000FF000000FFu;
    return (((v & mask) * 0x000F424000000064u) + (((v >> 16) & mask) * 0x0000271000000001u)) >> 32;
}

extern const uint64_t integerPowersOfTen[9];
extern const double reciprocalPowersOfTen[23];

// Takes the run of digits at p (inside [begin, end)) eight at a time into `mantissa`,
// counting them in `digits`, and moves p past them. False when they would make more
// than 19 digits, which no longer fit in 64 bits.
inline bool takeDigits(const char*& p, const char* begin, const char* end, uint64_t& mantissa,
                       int& digits) {
    for (;;) {
        uint64_t v = load8(p, begin, end);
        int n = leadingDigits(v);
        if (n == 0) return true;
        if (digits + n > 19) return false;
        mantissa = mantissa * integerPowersOfTen[n] + digitsValue(v, n);
        digits += n;
        p += n;
        if (n < 8) return true;
    }
}

} // namespace scanDetail

inline float scanFloat(std::string_view text, const char** stop) {
    const char* p = text.data();
    const char* end = p + text.size();
    const char* none = p;
    const bool negative = scanDetail::skipSpaceAndSign(p, end);
    if (p == end) {
        if (stop) *stop = none;
        return 0.0f;
    }
    char first = static_cast<char>(*p | 0x20);
    if (first == 'i' || first == 'n' || (*p == '0' && p + 1 < end && (p[1] | 0x20) == 'x'))
        return scanDetail::slowFloat(none, end, stop);

    // Digits are taken eight at a time. Up to 19 of them fit in 64 bits; longer
    // mantissas go the slow way.
    uint64_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
    if (!scanDetail::takeDigits(p, text.data(), end, mantissa, digits))
        return scanDetail::slowFloat(none, end, stop);
    if (p < end && *p == '.') {
        ++p;
        const int wholeDigits = digits;
        if (!scanDetail::takeDigits(p, text.data(), end, mantissa, digits))
            return scanDetail::slowFloat(none, end, stop);
        exponent = wholeDigits - digits;
    }
    bool anyDigit = digits > 0;
    if (!anyDigit) {
        if (stop) *stop = none;
        return 0.0f;
    }
    if (p < end && (*p | 0x20) == 'e') {
        const char* q = p + 1;
        bool expNegative = false;
        if (q < end && (*q == '+' || *q == '-')) {
            expNegative = *q == '-';
            ++q;
        }
        if (q < end && scanDetail::isDigit(*q)) {
            int value = 0;
            for (; q < end && scanDetail::isDigit(*q); ++q)
                if (value < 100000) value = value * 10 + (*q - '0');
            exponent += expNegative ? -value : value;
            p = q;
        }
    }
    if (stop) *stop = p;
    if (mantissa == 0) return negative ? -0.0f : 0.0f;

    if (mantissa <= (uint64_t(1) << 53) && exponent >= -22 && exponent <= 22) {
        double value = static_cast<double>(mantissa);
        uint64_t bits;
        if (exponent < 0) {
            // Multiplying by the rounded reciprocal is off from the exact quotient by
            // at most two units in the last place of the double. That cannot change
            // the float it rounds to unless a float midpoint lies within reach; then the
            // exact division decides.
            double product = value * scanDetail::reciprocalPowersOfTen[-exponent];
            std::memcpy(&bits, &product, sizeof bits);
            uint64_t fromMidpoint = (bits & 0x1FFFFFFFu) - 0x10000000u + 16;
            if (fromMidpoint > 32) {
                float result = static_cast<float>(product);
                return negative ? -result : result;
            }
            value /= scanDetail::powersOfTen[-exponent];
        } else {
            value *= scanDetail::powersOfTen[exponent];
        }
        // Exact mantissa and exact power of ten: one double operation rounds correctly,
        // and so does rounding that to float, unless it landed exactly on a midpoint
        // between two floats, where the exact value may lie on either side.
        std::memcpy(&bits, &value, sizeof bits);
        if ((bits & 0x1FFFFFFFu) != 0x10000000u) {
            float result = static_cast<float>(value);
            return negative ? -result : result;
        }
    }
    return scanDetail::slowFloat(none, end, stop);
}

namespace scanDetail {

// The value of the n (0 to 8) digits at p, which may be followed by anything readable.
inline uint64_t digitsAt(const char* p, int n) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return n == 0 ? 0 : digitsValue(v, n);
}

} // namespace scanDetail

inline bool scanFloatPadded(std::string_view text, float& value) {
#if defined(__SSE2__)
    // The form that files are mostly written in, an optional sign, digits and at most one
    // point, up to 16 characters, is classified with one 16-byte compare: the positions of
    // the point and the digits come as bit masks, so the two digit runs are converted
    // independently instead of being found one byte after the other.
    size_t length = text.size();
    if (length - 1 < 16) {
        const char* p = text.data();
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        uint32_t inside = (uint32_t(1) << length) - 1;
        uint32_t points = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'))));
        // '0' to '9' move to the bottom of the signed range, where one compare finds them.
        __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(char('0' ^ 0x80)));
        uint32_t digits =
            uint32_t(_mm_movemask_epi8(_mm_cmplt_epi8(shifted, _mm_set1_epi8(char(-128 + 10)))));
        points &= inside;
        digits &= inside;
        uint32_t sign = p[0] == '-' || p[0] == '+' ? 1 : 0;
        if ((digits | points) == (inside & ~sign) && (points & (points - 1)) == 0) {
            int point = points ? __builtin_ctz(points) : int(length);
            int wholeDigits = point - int(sign);
            int fractionDigits = points ? int(length) - point - 1 : 0;
            if (wholeDigits <= 8 && fractionDigits <= 8 && wholeDigits + fractionDigits > 0) {
                uint64_t mantissa = scanDetail::digitsAt(p + sign, wholeDigits) *
                                        scanDetail::integerPowersOfTen[fractionDigits] +
                                    scanDetail::digitsAt(p + point + 1, fractionDigits);
                if (mantissa <= (uint64_t(1) << 53)) {
                    // Exact mantissa divided by an exact power of ten: the double quotient
                    // is correctly rounded, and so is its float unless it lies exactly on
                    // a midpoint between two floats (the value is a normal float or zero
                    // here, so the midpoint shows in the 29 low bits).
                    double quotient = double(mantissa) / scanDetail::powersOfTen[fractionDigits];
                    uint64_t bits;
                    std::memcpy(&bits, &quotient, sizeof bits);
                    if ((bits & 0x1FFFFFFFu) != 0x10000000u) {
                        float result = static_cast<float>(quotient);
                        value = p[0] == '-' ? -result : result;
                        return true;
                    }
                }
            }
        }
    }
#endif
    return scanDetail::generalFloat(text, value);
}

inline int scanInt(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    const bool negative = scanDetail::skipSpaceAndSign(p, end);
    int64_t value = 0;
    for (; p < end && scanDetail::isDigit(*p); ++p)
        if (value <= INT_MAX) value = value * 10 + (*p - '0');
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
