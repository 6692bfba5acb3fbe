#include "model/number_token.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The readers' rule, by the C library: a token is a number when strtof takes all of it,
// and then its value is strtof's, to the bit.
void expectAsTheCLibrary(const std::string& text) {
    char* stop = nullptr;
    const float expected = std::strtof(text.c_str(), &stop);
    const bool whole = !text.empty() && *stop == '\0';
    float got = -1.0f;
    ASSERT_EQ(readFloatToken(text, got), whole) << "'" << text << "'";
    if (!whole) {
        EXPECT_EQ(got, 0.0f) << "'" << text << "'";
    } else if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << "'" << text << "'";
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << "'" << text << "'";
    } else {
        uint32_t a, b;
        std::memcpy(&a, &expected, 4);
        std::memcpy(&b, &got, 4);
        EXPECT_EQ(a, b) << "'" << text << "' gives " << got << ", expected " << expected;
    }
}

} // namespace

TEST(ReadFloatToken, TakesWhatTheCLibraryTakesAndNothingMore) {
    const char* cases[] = {
        // Plain decimals and their signs.
        "0",
        "-0",
        "+1.5",
        "1.",
        ".5",
        "-.5e1",
        "1e5",
        "1E-5",
        "2.5e+3",
        "-258.047000",
        "00000000000000000000000001.5",
        "123456789012345678901234567890",
        "1.00000000000000000000000000001",
        "16777217",
        "8388609.5",
        "1.0000000596046447753906251",
        // Leading white space, which only a tab or the like can be in a token.
        "\t\v\r 7",
        "\t1",
        // Hexadecimal, infinities and NaN in their forms.
        "0x1p3",
        "0X1.8",
        "-0x10",
        "0x.8p1",
        "inf",
        "-Infinity",
        "INF",
        "nan",
        "-nan",
        "NAN(123)",
        // Beyond the float range: infinities, zeros and the denormals between.
        "1e39",
        "-1e39",
        "3.4028236e38",
        "1e-39",
        "1.4e-45",
        "1e-46",
        "-1e-50",
        "1e100000000000",
        "1e-100000000000",
        // Not wholly a number.
        "",
        "-",
        "+",
        ".",
        "-.",
        "..",
        "e5",
        "abc",
        "1e",
        "1e+",
        "1e-x",
        "3.25abc",
        "7,5e1",
        "1.5.5",
        "12/34",
        "1-2",
        "1+",
        "0x",
        "0x-1",
        "0x+1",
        "+-1",
        "-+1",
        "--1",
        "infx",
        "in",
        "n",
        "1 ",
        " ",
    };
    for (const char* text : cases)
        expectAsTheCLibrary(text);
    // A NUL is no part of a number.
    float value;
    EXPECT_FALSE(readFloatToken(std::string_view("12\0"
                                                 "34",
                                                 5),
                                value));
    expectAsTheCLibrary(std::string(200, '9'));
}

TEST(ReadFloatToken, AgreesWithTheCLibraryOnRandomDecimalsAndMidpoints) {
    std::mt19937_64 random(12345);
    const char* const signs[] = {"", "-", "+"};
    for (int i = 0; i < 100000 && !HasFailure(); ++i) {
        std::string text = signs[random() % 3];
        const int intDigits = random() % 12, fracDigits = random() % 12;
        for (int d = 0; d < intDigits; ++d)
            text += char('0' + random() % 10);
        if (fracDigits || random() % 2) text += '.';
        for (int d = 0; d < fracDigits; ++d)
            text += char('0' + random() % 10);
        if (random() % 4 == 0) text += "e" + std::to_string(int(random() % 90) - 45);
        expectAsTheCLibrary(text);
    }
    // Exact float midpoints and their neighbours are where a double rounding would err.
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        const float f =
            std::ldexp(float(random() % (1 << 23) + (1 << 23)), int(random() % 60) - 60);
        const double mid = (double(f) + double(std::nextafter(f, 2 * f))) / 2;
        char text[64];
        for (const char* format : {"%.15g", "%.16g", "%.17g", "%.25g"}) {
            std::snprintf(text, sizeof text, format, mid);
            expectAsTheCLibrary(text);
        }
    }
}

TEST(ReadIndexToken, ReadsSignAndDigitsAndSaturates) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"17", 17},
        {"-3", -3},
        {"+4", 4},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"+99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readIndexToken(c.text), c.value) << "'" << c.text << "'";
}

// The numbers of a line read before it is split are its tokens' numbers, to the bit; or the
// line is left to its tokens, never read as another value or from a token that is none.
TEST(ReadLeadingFloats, GivesTheTokensNumbersOrLeavesTheLine) {
    auto bits = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        return b;
    };
    auto readFrom = [](const std::string& text, float(&values)[3]) {
        const std::string padded = text + std::string(tokenizePadding, '7');
        return readLeadingFloats(padded.data(), padded.data() + text.size(), values);
    };
    float values[3];
    ASSERT_TRUE(readFrom(" 1 -2.5 .75", values));
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], -2.5f);
    EXPECT_EQ(values[2], 0.75f);
    ASSERT_TRUE(readFrom("\t1e3  2E-2\t-0 x", values));
    EXPECT_EQ(bits(values[2]), bits(-0.0f));

    const char* const pieces[] = {"1",     "-2.5", ".75",   "1e3",    "2E-2", "-0",
                                  "1.",    "+1",   "0x1p3", "inf",    "-nan", "1e39",
                                  "1e-46", "1x",   "1,5",   "#",      "#2",   "3#",
                                  "-",     ".",    "1e",    "nan(1)", "\x01", "1e-40"};
    const char* const blanks[] = {" ", "\t", "  ", " \t "};
    std::mt19937 random(7);
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        // As the text after a keyword: each token after blanks.
        std::string line;
        for (int k = int(random() % 5); k > 0; --k)
            line += std::string(blanks[random() % 4]) + pieces[random() % std::size(pieces)];
        if (random() % 2) line += blanks[random() % 4];
        if (!readFrom(line, values)) continue;
        const std::string padded = line + std::string(tokenizePadding, '7');
        std::vector<std::string_view> tokens;
        tokenizeLinePadded(std::string_view(padded.data(), line.size()), tokens);
        ASSERT_GE(tokens.size(), 3u) << "'" << line << "'";
        for (int k = 0; k < 3; ++k) {
            float expected;
            ASSERT_TRUE(readFloatToken(tokens[k], expected)) << "'" << line << "'";
            EXPECT_EQ(bits(values[k]), bits(expected)) << "'" << line << "'";
        }
    }
}
