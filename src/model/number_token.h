#pragma once

#include "model/fast/token_split.h"

#include <charconv>
#include <cstddef>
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

// The first `count` numbers of a line's text from `p` to `end`, read before the line is
// split into tokens: each after a run of spaces or tabs, and each taken by std::from_chars
// up to a space, a tab or the end, so that it is the token readFloatToken would be given
// and has the value it gives. True when all `count` are such numbers; what follows them is
// not looked at. False for anything else ("+1", "7,5", "1e50", a number missing), which
// the caller then reads token by token.
template <size_t count>
inline bool readLeadingFloats(const char* p, const char* end, float (&values)[count]) {
    for (size_t i = 0; i < count; ++i) {
        p = pastBlanks(p, end);
        const auto [stop, failure] = std::from_chars(p, end, values[i]);
        if (failure != std::errc() || (stop != end && *stop != ' ' && *stop != '\t')) return false;
        p = stop;
    }
    return true;
}

// `piece`, an optional sign and decimal digits, as an index; one beyond the int range
// becomes INT_MAX or INT_MIN.
int readIndexToken(std::string_view piece);
