/*
 * Holds the number scanners to the C library: scanFloat must give the bits strtof gives and stop
 * where it stops, and scanFloatPadded must agree with scanFloat whatever characters follow its
 * text. expectSameFloat makes the comparison with strtof, first for fixed texts at the edges of
 * the syntax and of rounding, then for texts from a seeded generator. scanInt is checked against a
 * table of written-out values instead.
 */
#include "model/fast/scan_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// The reference: what the C library makes of the same text.
float reference(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

// The same value as the C library, and the number ends where it ends the conversion.
void expectSameFloat(const std::string& text) {
    char* referenceStop = nullptr;
    float expected = std::strtof(text.c_str(), &referenceStop);
    const char* stop = nullptr;
    float got = scanFloat(text, &stop);
    // Without a number strtof leaves its stop at the start, so "abc" and "-" need offset 0. For
    // "1e+" the offset is 1, because an exponent without digits is not part of the number.
    EXPECT_EQ(stop - text.data(), referenceStop - text.c_str()) << "'" << text << "'";
    // A NaN has many bit patterns and the two scanners may pick different ones, so being NaN is
    // enough here.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << "'" << text << "'";
        return;
    }
    // Comparing bits rather than values tells -0 from 0, which == would take as equal.
    uint32_t a, b;
    std::memcpy(&a, &expected, 4);
    std::memcpy(&b, &got, 4);
    EXPECT_EQ(a, b) << "'" << text << "' gives " << got << ", expected " << expected;
}

} // namespace

TEST(ScanFloat, TakesTheLongestValidPrefixLikeTheCLibrary) {
    // Several texts lie halfway between two floats, where the one with the even mantissa wins:
    // 16777217 goes down to 16777216, but 16777219 goes up to 16777220. The three texts near
    // 1.00000005960 are the midpoint above 1 and its neighbours on both sides.
    const char* cases[] = {
        "0",
        "-0",
        "+1.5",
        "1.",
        ".5",
        "-.5e1",
        "1e5",
        "1E-5",
        "2.5e+3",
        "1e",
        "1e+",
        "1e-x",
        "3.25abc",
        "\t\v\r 7",
        "  -2",
        "1.5.5",
        "12/34",
        "0x1p3",
        "0X1.8",
        "0x",
        "-0x10",
        "inf",
        "-Infinity",
        "nan",
        "NAN(123)",
        "infx",
        "in",
        "n",
        "-",
        "+",
        ".",
        "-.",
        "e5",
        "",
        "abc",
        "1e39",
        "-1e39",
        "1e-39",
        "1e-46",
        "1e-50",
        "3.4028235e38",
        "3.4028236e38",
        "1.17549435e-38",
        "1.4e-45",
        "123456789012345678901234567890",
        "0.000000000000000000000001",
        "1.00000000000000000000000000001",
        "16777217",
        "16777219",
        "0.1",
        "0.2",
        "0.3",
        "33554431",
        "8388608.5",
        "8388609.5",
        "1.000000059604644775390625",
        "1.0000000596046447753906249",
        "1.0000000596046447753906251",
        "7.038531e-26",
        "00000000000000000000000001.5",
        "1e100000000000",
        "1e-100000000000",
    };
    for (const char* text : cases)
        expectSameFloat(text);
    // A NUL ends the number as it ends the C string.
    EXPECT_EQ(scanFloat(std::string_view("12\0"
                                         "34",
                                         5)),
              12.0f);
    // Two hundred nines are far beyond the largest float, so both sides must give infinity.
    EXPECT_EQ(scanFloat(std::string(200, '9')), reference(std::string(200, '9')));
}

TEST(ScanFloat, AgreesWithTheCLibraryOnRandomDecimals) {
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937_64 random(12345);
    const char* const signs[] = {"", "-", "+"};
    for (int i = 0; i < 300000; ++i) {
        std::string text = signs[random() % 3];
        // Both counts may be 0, which leaves texts such as "", "-" or "+." that hold no number at
        // all.
        int intDigits = random() % 12;
        int fracDigits = random() % 12;
        for (int d = 0; d < intDigits; ++d)
            text += char('0' + random() % 10);
        if (fracDigits || random() % 2) text += '.';
        for (int d = 0; d < fracDigits; ++d)
            text += char('0' + random() % 10);
        // The exponent runs from -45 to 44. The cast comes before the subtraction because the
        // generator's type is unsigned and would wrap below zero.
        if (random() % 4 == 0) text += "e" + std::to_string(int(random() % 90) - 45);
        expectSameFloat(text);
        if (HasFailure()) break;
    }
    // Exact float midpoints and their neighbours are where double rounding would err.
    for (int i = 0; i < 20000; ++i) {
        // The integer lies between 2^23 and 2^24 - 1 and fills the 24-bit mantissa, so scaling it
        // by a power of two is exact.
        float f = std::ldexp(float(random() % (1 << 23) + (1 << 23)), int(random() % 60) - 60);
        double mid = (double(f) + double(std::nextafter(f, 2 * f))) / 2;
        char text[64];
        // For f = 4194304 the next float is 4194304.5 and the midpoint 4194304.25. Longer
        // midpoints are rounded by the shorter formats and land just above or below the tie.
        for (const char* format : {"%.15g", "%.16g", "%.17g", "%.25g"}) {
            std::snprintf(text, sizeof text, format, mid);
            expectSameFloat(text);
        }
        if (HasFailure()) break;
    }
}

TEST(ScanFloatPadded, MatchesScanFloatAndTellsAWholeNumberWhateverFollowsTheText) {
    // Around the limits of the short form (16 characters, eight digits on either side of
    // the point, mantissas up to 2^53) and its midpoints; the bytes after the text are
    // readable but must never join the number.
    const char* cases[] = {
        "0",
        "-0",
        "+0",
        "-0.000000",
        "1.",
        ".5",
        "-.5",
        "+.5",
        "-",
        "+",
        ".",
        "-.",
        "..",
        "1..",
        "1.2.3",
        "12345678",
        "123456789",
        "1234567.8",
        "12345678.87654321",
        "123456789.1234567",
        "0.12345678",
        "0.123456789",
        "-258.047000",
        "9007199254740992",
        "9007199254740993",
        "900719925474099.3",
        "1234567890123456",
        "12345678901234567",
        "8388608.5",
        "8388609.5",
        "16777217",
        "33554431",
        "0.1",
        "0.3",
        "1e5",
        "1.5e-3",
        "1-2",
        "1+",
        "1.5x",
        "\t1",
        "0x10",
        "inf",
        "-nan",
        "",
        "7,5e1",
        "75abc",
        "abc",
        "3.1+e2",
        "2.e1",
        "1e",
        "1e+",
        "0x",
        "0x1p3",
        "infx",
        "-Infinity",
        "123456789012345678901234567890",
        "1.5e-3x",
    };
    const char* fillers[] = {"0000000000000000", "................", "e5e5e5e5e5e5e5e5",
                             "9.9.9.9.9.9.9.9.", "-+-+-+-+-+-+-+-+"};
    for (const char* text : cases) {
        for (const char* filler : fillers) {
            std::string padded = std::string(text) + filler;
            // The view ends before the filler, though the filler's bytes sit directly behind it.
            // "1e" followed by zeros would read as a complete "1e0000" if the scanner looked past
            // the end.
            std::string_view view(padded.data(), std::strlen(text));
            // No case has the value -1, so a result left unwritten shows up, also for texts
            // without a number, which must give 0.
            float got = -1.0f;
            bool whole = scanFloatPadded(view, got);
            float expected = scanFloat(std::string(text));
            uint32_t a, b;
            std::memcpy(&a, &expected, 4);
            std::memcpy(&b, &got, 4);
            EXPECT_TRUE(a == b || (std::isnan(got) && std::isnan(expected)))
                << "'" << text << "' followed by '" << filler << "' gives " << got;
            char* stop = nullptr;
            std::strtof(text, &stop);
            // An empty text is not a whole number, although strtof stops at its end too.
            EXPECT_EQ(whole, *text != '\0' && *stop == '\0')
                << "'" << text << "' followed by '" << filler << "'";
        }
        expectSameFloat(text);
    }
}

TEST(ScanInt, ReadsSignAndDigitsAndSaturates) {
    struct Case {
        const char* text;
        int value;
    };
    // Leading blanks are skipped, reading ends at the first character that is no digit, and no
    // digits give 0. One past the largest int stays at 2147483647.
    const Case cases[] = {
        {"17", 17},
        {"-3", -3},
        {"+4x", 4},
        {" \t9", 9},
        {"", 0},
        {"x1", 0},
        {"-", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483648LL},
        {"-99999999999999999999", -2147483648LL},
        {"1.9", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scanInt(c.text), c.value) << "'" << c.text << "'";
}
