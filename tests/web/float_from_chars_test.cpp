// The page's std::from_chars for floats (src/web/float_from_chars.cpp) against the
// desktop library's own, which the model reader and the option scanner are written for.
#include "web/float_from_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Gives the same characters to floatFromChars and to std::from_chars, and requires the same
// stopping point, the same error code and the same bits in the result. The test below crosses a
// table of tokens with four formats and with both float and double, so that a number one type
// holds and the other cannot is tried in each. The trace names the text and format, since one
// failing check could come from any pairing.
template <typename Float>
void expectSameAsLibrary(const std::string& text, std::chars_format format) {
    SCOPED_TRACE("\"" + text + "\" in format " + std::to_string(int(format)));
    // Both start at -7, which no token spells. Where the library reports a failure and leaves its
    // value alone, the comparison then also requires floatFromChars to have left its own
    // untouched.
    Float mine = Float(-7), theirs = Float(-7);
    const char* first = text.data();
    const char* last = first + text.size();
    const auto a = floatFromChars(first, last, mine, format);
    const auto b = std::from_chars(first, last, theirs, format);
    // Compared as offsets from the start: "1e-2x" in the general format stops at 4, before the x,
    // and in the fixed format at 1, before the exponent.
    EXPECT_EQ(a.ptr - first, b.ptr - first);
    EXPECT_EQ(int(a.ec), int(b.ec));
    // A NaN's sign, which libstdc++ gives "-nan" in some formats and not in others, is
    // not compared; nothing the program reads depends on it.
    if (std::isnan(theirs)) {
        EXPECT_TRUE(std::isnan(mine));
    } else {
        // Bytes are compared because == would take -0 for 0, and the token "-0" must keep its
        // sign.
        EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof mine), 0) << mine << " against " << theirs;
    }
}

TEST(FloatFromChars, ReadsWhatTheLibraryReadsAsTheLibraryDoes) {
    // Some tokens sit on a limit: 3.5e38 is too large for a float but not for a double, and
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, so it tests rounding to even.
    const char* const tokens[] = {"0",
                                  "-0",
                                  "1.5",
                                  ".5",
                                  "5.",
                                  "-2.25e3",
                                  "1e",
                                  "1e+",
                                  "1e-2x",
                                  "1E5",
                                  "+1",
                                  " 1",
                                  "",
                                  "-",
                                  ".",
                                  "e5",
                                  "0x1p3",
                                  "1p3",
                                  "1.8p-2",
                                  "ff",
                                  "3.4028235e38",
                                  "3.5e38",
                                  "1e-46",
                                  "1e-40",
                                  "1.7976931348623157e308",
                                  "1e309",
                                  "4.9e-324",
                                  "1e-400",
                                  "0.1000000000000000055511151231257827",
                                  "123456789012345678901234567890",
                                  "inf",
                                  "-INF",
                                  "infinity",
                                  "Infinit",
                                  "nan",
                                  "-nan",
                                  "NaN(abc_1)",
                                  "nan(",
                                  "nan()x",
                                  "00012",
                                  "1.2.3",
                                  "9007199254740993",
                                  "1e0000000000000000000001"};
    for (const char* token : tokens)
        for (std::chars_format format : {std::chars_format::general, std::chars_format::fixed,
                                         std::chars_format::scientific, std::chars_format::hex}) {
            expectSameAsLibrary<float>(token, format);
            expectSameAsLibrary<double>(token, format);
        }
}

} // namespace
