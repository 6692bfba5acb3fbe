/*
 * Runs the tokenizer's variants over tables of texts and expected pieces. In the first test each
 * text goes through four variants, which must all agree; the second test covers the line form with
 * its comments. Views are copied into strings for comparison while the text they point into is
 * still alive.
 */
#include "model/tokenize.h"

#include "model/fast/token_split.h"

#include <gtest/gtest.h>

TEST(Tokenize, KeepsMaximalRunsAndNeverEmptyPieces) {
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    // 63 letters put the blank at byte 63 and 64 letters put it at byte 64, either side of a
    // 64-byte boundary. The text with a NUL passes its length, 5, since a string made from the
    // bare literal would end after "a".
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"v 1 2", {"v", "1", "2"}},
        {"  a   b  ", {"a", "b"}},
        {"a\tb c", {"a\tb", "c"}},
        {std::string("a\0b c", 5), {std::string("a\0b", 3), "c"}},
        {std::string(63, 'a') + " b", {std::string(63, 'a'), "b"}},
        {std::string(64, 'a') + " " + std::string(70, 'c'),
         {std::string(64, 'a'), std::string(70, 'c')}},
        {"x" + std::string(64, ' ') + "y ", {"x", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The piece already there shows that this overload appends: "v 1 2" must give kept, v, 1,
        // 2.
        std::vector<std::string> strings{"kept"};
        tokenize(c.text, " ", strings);
        std::vector<std::string_view> views;
        tokenize(std::string_view(c.text), ' ', views);
        std::vector<std::string_view> viewsBySet;
        tokenize(std::string_view(c.text), std::string_view(" "), viewsBySet);
        // Bytes past the text, readable but not part of it, must not join the last piece.
        std::string padded = c.text + std::string(tokenizePadding, 'z');
        std::vector<std::string_view> viewsPadded;
        tokenizePadded(std::string_view(padded.data(), c.text.size()), ' ', viewsPadded);
        EXPECT_EQ(std::vector<std::string>(viewsPadded.begin(), viewsPadded.end()), c.pieces);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(strings, expected) << "pieces are appended";
        EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.pieces);
        EXPECT_EQ(std::vector<std::string>(viewsBySet.begin(), viewsBySet.end()), c.pieces);
    }
    std::vector<std::string> corners;
    tokenize("7//9", "/", corners);
    EXPECT_EQ(corners, (std::vector<std::string>{"7", "9"}));
    // Taken as one separator, "/-" would leave "/a" and "b-/"; as a set of characters it leaves
    // "a" and "b".
    std::vector<std::string> mixed;
    tokenize("/a/-b-/", "/-", mixed);
    EXPECT_EQ(mixed, (std::vector<std::string>{"a", "b"}));
}

// The readers' split of a line: blanks are spaces and tabs, and a piece that starts with
// '#' ends the line, in any of the 64-byte windows the line is scanned in.
TEST(Tokenize, LinesSplitAtBlanksUpToAComment) {
    const std::string a63(63, 'a');
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    // 63 letters and a blank put the '#' at byte 64, where it starts a piece and ends the line;
    // directly after the letters it is at byte 63, inside a piece, and stays.
    const Case cases[] = {
        {"v\t1 \t 2\t\t3", {"v", "1", "2", "3"}},
        {"# all of it", {}},
        {"#", {}},
        {"v 1 2 3 # 4", {"v", "1", "2", "3"}},
        {"v 1 2 3\t#4", {"v", "1", "2", "3"}},
        {"f a#b #c", {"f", "a#b"}},
        {"usemtl \x01m \xC3\xA9", {"usemtl", "\x01m", "\xC3\xA9"}},
        {a63 + " #", {a63}},
        {a63 + "# b", {a63 + "#", "b"}},
        {a63 + "x\t" + a63 + " # " + a63, {a63 + "x", a63}},
        {"x" + std::string(70, '\t') + "#" + a63, {"x"}},
        {std::string(130, ' ') + "#", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A scan running past the view would show here: the first case would end in "3#..."
        // instead of "3".
        std::string padded = c.text + std::string(tokenizePadding, '#');
        std::vector<std::string_view> tokens;
        tokenizeLinePadded(std::string_view(padded.data(), c.text.size()), tokens);
        EXPECT_EQ(std::vector<std::string>(tokens.begin(), tokens.end()), c.pieces);
    }
}
