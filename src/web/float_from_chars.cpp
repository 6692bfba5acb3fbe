/*
 * Parses a float or double in two steps: a scan finds where the number ends under the given
 * format, then the C library converts a copy of just that piece. The copy gives the C library the
 * closing zero it needs and keeps it from reading on into text the format excludes. Infinity and
 * not-a-number are recognised before the scan. Both public overloads share one template, which
 * writes the value only on success.
 */
#include "web/float_from_chars.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The word must be given in lower case, since only the input is lowered.
bool startsWithWord(const char* p, const char* last, const char* word) {
    const size_t length = std::strlen(word);
    if (size_t(last - p) < length) return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(p[i])) != word[i]) return false;
    return true;
}

// The end of the longest number at `p` (after the sign) in `format`, or null for none;
// `nonZero` tells whether a digit other than 0 is in its mantissa.
const char* endOfNumber(const char* p, const char* last, std::chars_format format, bool& nonZero) {
    const bool hex = format == std::chars_format::hex;
    auto isDigit = [&](char c) {
        return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
    };
    const char* q = p;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers and "." is not.
    size_t digits = 0;
    nonZero = false;
    for (; q < last && isDigit(*q); ++q, ++digits)
        nonZero = nonZero || *q != '0';
    if (q < last && *q == '.')
        for (++q; q < last && isDigit(*q); ++q, ++digits)
            nonZero = nonZero || *q != '0';
    if (digits == 0) return nullptr;
    const bool exponentAllowed = hex || format != std::chars_format::fixed;
    const char marker = hex ? 'p' : 'e';
    if (exponentAllowed && q < last && std::tolower(static_cast<unsigned char>(*q)) == marker) {
        const char* e = q + 1;
        if (e < last && (*e == '+' || *e == '-')) ++e;
        const char* digitsStart = e;
        while (e < last && *e >= '0' && *e <= '9')
            ++e;
        // A marker without digits after it is not part of the number: "1e+" ends after the 1 in
        // the general format.
        if (e > digitsStart) return e;
    }
    // The scientific format requires an exponent, so a number that reached this point without one
    // is refused.
    if (!hex && format == std::chars_format::scientific) return nullptr;
    return q;
}

template <typename Float> Float convert(const std::string& text);
// Calls strtof rather than narrowing a double, which would round twice.
template <> float convert<float>(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}
template <> double convert<double>(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

template <typename Float>
std::from_chars_result fromChars(const char* first, const char* last, Float& value,
                                 std::chars_format format) {
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) ++p;
    if (startsWithWord(p, last, "inf")) {
        // Both words start with "inf", so the longer one is tried too; "infinite" ends after three
        // characters.
        const char* end = p + (startsWithWord(p, last, "infinity") ? 8 : 3);
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {end, std::errc()};
    }
    if (startsWithWord(p, last, "nan")) {
        const char* end = p + 3;
        if (end < last && *end == '(') {
            const char* q = end + 1;
            while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_'))
                ++q;
            // The bracket counts only when closed: "nan(a1)" is taken whole, "nan(a1" ends after
            // "nan".
            if (q < last && *q == ')') end = q + 1;
        }
        value = negative ? -std::numeric_limits<Float>::quiet_NaN()
                         : std::numeric_limits<Float>::quiet_NaN();
        return {end, std::errc()};
    }
    bool nonZero = false;
    const char* end = endOfNumber(p, last, format, nonZero);
    // Returns first, not p, so that a lone '-' is not consumed.
    if (!end) return {first, std::errc::invalid_argument};
    std::string text = negative ? "-" : "";
    // The prefix goes after the sign, as strtod expects: "-1.8p1" becomes "-0x1.8p1", which is -3.
    if (format == std::chars_format::hex) text += "0x";
    text.append(p, end);
    const Float parsed = convert<Float>(text);
    // The infinity words have returned already, so an infinite result is an overflow. A zero
    // result is an underflow only if the mantissa had another digit: "0e5" is a plain zero,
    // "1e-999" is out of range.
    if (std::isinf(parsed) || (parsed == 0 && nonZero))
        return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

} // namespace

std::from_chars_result floatFromChars(const char* first, const char* last, float& value,
                                      std::chars_format format) {
    return fromChars(first, last, value, format);
}

std::from_chars_result floatFromChars(const char* first, const char* last, double& value,
                                      std::chars_format format) {
    return fromChars(first, last, value, format);
}
