#include "model/fast/plain_corner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The four forms as the text gives them: the pieces between slashes, of digits only and
// at most eight of them (longer ones are left to the general way); only the texture piece
// of v//vn may be empty.
bool reference(const std::string& token, CornerIndices& corner) {
    // Starting with one empty piece makes the count one more than the slashes, so an empty token
    // gives a single empty piece and is refused below.
    std::vector<std::string> pieces{""};
    for (char c : token) {
        if (c == '/')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    if (pieces.size() > 3) return false;
    corner.has = 0;
    for (size_t slot = 0; slot < pieces.size(); ++slot) {
        // The skipped slot leaves its bit clear: 12//56 sets bits 0 and 2 only.
        if (slot == 1 && pieces.size() == 3 && pieces[1].empty()) continue;
        if (pieces[slot].empty() || pieces[slot].size() > 8) return false;
        corner.index[slot] = std::stoi(pieces[slot]);
        corner.has |= 1u << slot;
    }
    return true;
}

CornerIndices read(const std::string& token, bool& taken) {
    // The token is followed by 32 digits in the same string, so a read beyond its end stays in
    // owned memory, and a digit taken from there changes the result.
    std::string padded = token + std::string(32, '7');
    CornerIndices corner{{-1, -1, -1}, 99};
    taken = readPlainCorner(std::string_view(padded.data(), token.size()), corner);
    return corner;
}

// A token of digits and slashes as the first corner of a line not split yet: followed by a
// blank and another corner, or at the line's end with digits behind it in memory.
void expectReadInItsLine(const std::string& token, bool taken, const CornerIndices& corner) {
    for (const char* after : {" 1/2/3", "45/6"}) {
        SCOPED_TRACE(after);
        std::string line = token + after + std::string(32, '7');
        const char* end = line.data() + (*after == ' ' ? token.size() + 6 : token.size());
        CornerIndices inLine{{-1, -1, -1}, 99};
        const size_t length = readPlainCornerAt(line.data(), end, inLine);
        ASSERT_EQ(length, taken && token.size() < 32 ? token.size() : 0);
        if (!length) continue;
        EXPECT_EQ(inLine.has, corner.has);
        for (int slot = 0; slot < 3; ++slot) {
            if (corner.has & (1u << slot)) {
                EXPECT_EQ(inLine.index[slot], corner.index[slot]);
            }
        }
    }
}

} // namespace

TEST(PlainCorner, ReadsTheFourFormsAndLeavesEverythingElse) {
    struct Case {
        const char* token;
        bool taken;
        unsigned has = 0;
        int index[3] = {}; // of the slots given
    };
    const Case cases[] = {
        {"7", true, cornerPosition, {7}},
        {"12/34", true, cornerPosition | cornerTexture, {12, 34}},
        {"12//56", true, cornerPosition | cornerNormal, {12, 0, 56}},
        {"1/2/3", true, cornerFull, {1, 2, 3}},
        {"12345678/1/87654321", true, cornerFull, {12345678, 1, 87654321}},
        {"123456789/1/1", false},
        {"1/2/3/4", false},
        {"1///2", false},
        {"/1/2", false},
        {"1/2/", false},
        {"1//", false},
        {"//", false},
        {"-1/2/3", false},
        {"1/+2/3", false},
        {"1/2x/3", false},
        {"", false},
        {"11111111/22222222/33333333/4444", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        bool taken;
        CornerIndices corner = read(c.token, taken);
        EXPECT_EQ(taken, c.taken);
        // In a line the run of digits and slashes is the corner.
        if (std::string(c.token).find_first_not_of("0123456789/") == std::string::npos)
            expectReadInItsLine(c.token, taken, corner);
        if (!taken || !c.taken) continue;
        EXPECT_EQ(corner.has, c.has);
        for (int slot = 0; slot < 3; ++slot) {
            if (c.has & (1u << slot)) {
                EXPECT_EQ(corner.index[slot], c.index[slot]) << slot;
            }
        }
    }
}

// Random tokens of digits and slashes: the masks must take what the text says and no more.
TEST(PlainCorner, AgreesWithTheTextOnRandomTokens) {
    std::mt19937 random(2024);
    for (int i = 0; i < 200000; ++i) {
        std::string token;
        int length = 1 + int(random() % 32);
        for (int k = 0; k < length; ++k)
            token += random() % 4 == 0 ? '/' : char('0' + random() % 10);
        bool taken;
        CornerIndices corner = read(token, taken);
        ASSERT_NO_FATAL_FAILURE(expectReadInItsLine(token, taken, corner)) << token;
        CornerIndices expected{};
        if (!reference(token, expected)) {
            ASSERT_FALSE(taken) << token;
            continue;
        }
        ASSERT_TRUE(taken) << token;
        ASSERT_EQ(corner.has, expected.has) << token;
        for (int slot = 0; slot < 3; ++slot) {
            if (expected.has & (1u << slot)) {
                ASSERT_EQ(corner.index[slot], expected.index[slot]) << token;
            }
        }
    }
}
