#include "model/number_token.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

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
