/*
 * Turns the start of a text that need not end in a null character into a float or an int.
 * scanFloat gathers the digits into a 64-bit integer and a decimal exponent, then settles ordinary
 * numbers with one double multiplication or division. Whatever that cannot settle exactly goes to
 * strtof through slowFloat, as the whole text after the white space, sign included. scanInt is a
 * loop of its own that saturates.
 */
#include "model/scan_number.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The C library's conversion, for everything the fast path does not take.
float slowFloat(const char* begin, const char* end) {
    size_t length = end - begin;
    char small[128];
    // strtof needs a terminator, which the view may lack. The strict comparison leaves room for
    // it: 127 characters fit the buffer, 128 go to the string.
    if (length < sizeof small) {
        std::memcpy(small, begin, length);
        small[length] = '\0';
        return std::strtof(small, nullptr);
    }
    std::string copy(begin, length);
    return std::strtof(copy.c_str(), nullptr);
}

const double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

float scanFloat(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isSpace(*p))
        ++p;
    const char* start = p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end) return 0.0f;
    char first = static_cast<char>(*p | 0x20);
    if (first == 'i' || first == 'n' || (*p == '0' && p + 1 < end && (p[1] | 0x20) == 'x'))
        return slowFloat(start, end);

    // Up to 19 significant digits fit in 64 bits; longer mantissas go the slow way.
    uint64_t mantissa = 0;
    int significant = 0;
    int exponent = 0;
    bool anyDigit = false;
    for (; p < end && isDigit(*p); ++p) {
        anyDigit = true;
        if (significant == 19) return slowFloat(start, end);
        mantissa = mantissa * 10 + (*p - '0');
        // Leading zeros do not count: 0.00012 ends with mantissa 12, two significant digits and
        // exponent -5.
        if (mantissa != 0) ++significant;
    }
    if (p < end && *p == '.') {
        for (++p; p < end && isDigit(*p); ++p) {
            anyDigit = true;
            if (significant == 19) return slowFloat(start, end);
            mantissa = mantissa * 10 + (*p - '0');
            if (mantissa != 0) ++significant;
            --exponent;
        }
    }
    if (!anyDigit) return 0.0f;
    if (p < end && (*p | 0x20) == 'e') {
        const char* q = p + 1;
        bool expNegative = false;
        if (q < end && (*q == '+' || *q == '-')) {
            expNegative = *q == '-';
            ++q;
        }
        // Without a digit the e is not part of the number: 5e+ reads as 5.
        if (q < end && isDigit(*q)) {
            int value = 0;
            for (; q < end && isDigit(*q); ++q)
                if (value < 100000) value = value * 10 + (*q - '0');
            exponent += expNegative ? -value : value;
        }
    }
    if (mantissa == 0) return negative ? -0.0f : 0.0f;

    // Exact mantissa and exact power of ten: one double operation rounds correctly.
    // Rounding that double to float is then correct too, unless it landed exactly on
    // a midpoint between two floats, where the exact value may lie on either side.
    if (mantissa <= (uint64_t(1) << 53) && exponent >= -22 && exponent <= 22) {
        double value = static_cast<double>(mantissa);
        // 3.25 is computed as 325 / 100; multiplying by 0.01 would bring in a second rounding, as
        // 0.01 has no exact double.
        value = exponent < 0 ? value / powersOfTen[-exponent] : value * powersOfTen[exponent];
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        // A float keeps 29 fraction bits fewer than a double; the mask takes those bits, and
        // 0x10000000 is exactly half a float step.
        if ((bits & 0x1FFFFFFFu) != 0x10000000u) {
            float result = static_cast<float>(value);
            return negative ? -result : result;
        }
    }
    return slowFloat(start, end);
}

int scanInt(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    for (; p < end && isDigit(*p); ++p)
        if (value <= INT_MAX) value = value * 10 + (*p - '0');
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
