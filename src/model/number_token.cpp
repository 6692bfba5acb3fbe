#include "model/number_token.h"

#include <climits>
#include <cstdlib>
#include <string>

namespace numberDetail {

bool readFloatTokenAnyForm(std::string_view token, float& value) {
    value = 0.0f;
    const char* p = token.data();
    const char* end = p + token.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    // The sign is read here, as std::from_chars takes '-' only and "%f" takes '+' too.
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    std::chars_format format = std::chars_format::general;
    if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        format = std::chars_format::hex;
        p += 2;
    }
    if (p == end || *p == '+' || *p == '-') return false;
    float parsed = 0.0f;
    const auto [stop, failure] = std::from_chars(p, end, parsed, format);
    if (stop != end || failure == std::errc::invalid_argument) return false;
    if (failure == std::errc::result_out_of_range) {
        // A number whose float is an infinity or a zero, which std::from_chars leaves
        // unset: the C library tells which.
        parsed = std::strtof(std::string(token).c_str(), nullptr);
        value = parsed;
        return true;
    }
    value = negative ? -parsed : parsed;
    return true;
}

} // namespace numberDetail

int readIndexToken(std::string_view piece) {
    const char* p = piece.data();
    const char* end = p + piece.size();
    const bool negative = p < end && *p == '-';
    if (p < end && *p == '+') ++p;
    int value = 0;
    if (std::from_chars(p, end, value).ec == std::errc::result_out_of_range)
        return negative ? INT_MIN : INT_MAX;
    return value;
}
