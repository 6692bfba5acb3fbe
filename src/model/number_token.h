#pragma once

#include <charconv>
#include <string_view>

// The numbers of the OBJ and MTL formats, read from the tokens of a line.

namespace numberDetail {
// readFloatToken for what std::from_chars does not take as it stands.
bool readFloatTokenAnyForm(std::string_view token, float& value);
} // namespace numberDetail

// `token` as a float, read as "%f" reads it: leading white space, an optional sign, a
// decimal or hexadecimal ("0x") number, "inf", "infinity" or "nan" in any case;
// correctly rounded, and beyond the float range an infinity or a zero. True, with
// `value` set, when the number is the whole token; false, with `value` 0, otherwise
// ("7,5", "75abc", "", "-").
inline bool readFloatToken(std::string_view token, float& value) {
    const char* end = token.data() + token.size();
    // Files mostly write plain decimals, which std::from_chars takes as they are.
    const auto [stop, failure] = std::from_chars(token.data(), end, value);
    if (failure == std::errc() && stop == end && !token.empty()) return true;
    return numberDetail::readFloatTokenAnyForm(token, value);
}

// `piece`, an optional sign and decimal digits, as an index; one beyond the int range
// becomes INT_MAX or INT_MIN.
int readIndexToken(std::string_view piece);
