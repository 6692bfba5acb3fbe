#pragma once

#include <charconv>

// std::from_chars for float and double, which the page's C++ library (emscripten's libc++
// 13) declares for integers only: the same grammar (an optional '-', a decimal or, with
// chars_format::hex, a hexadecimal number without "0x", "inf", "infinity", "nan" and
// "nan(...)" in any case), correctly rounded by the C library's strtof and strtod, and
// result_out_of_range with `value` untouched for a number beyond the type's range or
// below its least value. Checked against the desktop's std::from_chars.
std::from_chars_result floatFromChars(const char* first, const char* last, float& value,
                                      std::chars_format format = std::chars_format::general);
std::from_chars_result floatFromChars(const char* first, const char* last, double& value,
                                      std::chars_format format = std::chars_format::general);

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
// Included ahead of every source of the page (the build's -include), as the library would
// declare them.
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
    return floatFromChars(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
    return floatFromChars(first, last, value, format);
}
} // namespace std
#endif
