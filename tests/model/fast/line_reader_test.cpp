#include "model/fast/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> readLines(const std::string& content) {
    std::FILE* file = std::tmpfile();
    std::fwrite(content.data(), 1, content.size(), file);
    std::rewind(file);
    LineReader reader(file);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line)) {
        lines.emplace_back(line);
        EXPECT_EQ(reader.lineNumber, int(lines.size()));
    }
    EXPECT_FALSE(reader.next(line)) << "stays at the end";
    std::fclose(file);
    return lines;
}

} // namespace

TEST(LineReader, SplitsAtLineFeedsAndDropsOnlyTheCarriageReturnBeforeALineEnd) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(readLines(""), Lines{});
    EXPECT_EQ(readLines("\n"), Lines{""});
    EXPECT_EQ(readLines("a\nb"), (Lines{"a", "b"}));
    EXPECT_EQ(readLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    // Of \r\r\n only the second carriage return goes, so the line is "\r"; the last c\r loses its
    // own because the end of the file also ends a line.
    EXPECT_EQ(readLines("a\rb\n\r\r\nc\r"), (Lines{"a\rb", "\r", "c"}));
    // The explicit length keeps the NUL bytes; built from the literal alone, the string would stop
    // at the first.
    EXPECT_EQ(readLines(std::string("a\0b\n\0", 5)),
              (Lines{std::string("a\0b", 3), std::string(1, '\0')}));
    // A UTF-8 byte-order mark is no part of the first line; elsewhere it is kept.
    EXPECT_EQ(readLines("\xEF\xBB\xBF"
                        "a\n\xEF\xBB\xBF"),
              (Lines{"a", "\xEF\xBB\xBF"}));
    EXPECT_EQ(readLines("\xEF\xBB\xBF"), Lines{});
    EXPECT_EQ(readLines("\xEF\xBB"
                        "a"),
              Lines{"\xEF\xBB"
                    "a"});
}

TEST(LineReader, LinesAcrossBlocksAndLongerThanABlock) {
    const size_t block = size_t(1) << 20;
    // A CR LF split between two blocks, then a line three blocks long without a line end.
    std::string first(block - 1, 'x');
    std::string content = first + "\r\n" + "short\n" + std::string(3 * block + 5, 'y');
    auto lines = readLines(content);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], "short");
    EXPECT_EQ(lines[2].size(), 3 * block + 5);

    // The numbers with their line feeds take 1,288,890 bytes, so the text runs past one block of
    // 1,048,576.
    std::string many;
    for (int i = 0; i < 200000; ++i)
        many += std::to_string(i) + "\n";
    auto numbered = readLines(many);
    ASSERT_EQ(numbered.size(), 200000u);
    for (int i : {0, 1, 99999, 199999})
        EXPECT_EQ(numbered[i], std::to_string(i));
}

// A stop asked for while a long file is read ends the reading at the next block, as a
// failed read would end it.
TEST(LineReader, CancelledReadingEndsAtTheNextBlock) {
    const std::string line = "v 0.123456 0.654321 0.111111\n";
    std::string content;
    while (content.size() < (size_t(8) << 20))
        content += line;
    const size_t total = content.size() / line.size();
    std::FILE* file = std::tmpfile();
    std::fwrite(content.data(), 1, content.size(), file);
    std::rewind(file);
    LineReader reader(file);
    std::string_view read;
    ASSERT_TRUE(reader.next(read));
    readingCancelled = 1;
    size_t lines = 1;
    while (reader.next(read))
        ++lines;
    readingCancelled = 0;
    std::fclose(file);
    EXPECT_EQ(reader.error, ECANCELED);
    EXPECT_LE(lines * line.size(), (size_t(1) << 20) + line.size())
        << "read on past the block it was in";
    EXPECT_LT(lines, total);
}

// A line longer than kLongestLine is read past: returned empty, with its number and
// length, and the lines after it are read as before. One that long and no longer is a
// line like any other; a carriage return before the line feed counts.
TEST(LineReader, LinesLongerThanTheLongestAreReadPastAndNotKept) {
    struct Case {
        const char* name;
        size_t length; // of the long line, as the file holds it up to its line feed
        const char* end;
        bool skipped;
    };
    const Case cases[] = {
        {"the longest", kLongestLine, "\n", false},
        {"the longest, CR included", kLongestLine - 1, "\r\n", false},
        {"one byte more", kLongestLine + 1, "\n", true},
        {"one byte more with its CR", kLongestLine, "\r\n", true},
        {"many blocks more", 5 * kLongestLine / 2, "\n", true},
        {"at the end of the file", kLongestLine + 7, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tail = *c.end ? "b\n" : "";
        const std::string content = "a\n" + std::string(c.length, 'x') + c.end + tail;
        std::FILE* file = std::tmpfile();
        std::fwrite(content.data(), 1, content.size(), file);
        std::rewind(file);
        LineReader reader(file);
        std::vector<size_t> lengths;
        std::string_view line;
        while (reader.next(line)) {
            lengths.push_back(line.size());
            if (reader.lineNumber != 2) continue;
            EXPECT_EQ(reader.skippedLine, c.skipped ? 2 : 0);
            if (c.skipped) {
                EXPECT_EQ(reader.skippedLength, c.length + (c.end[0] == '\r' ? 1 : 0));
            } else {
                EXPECT_EQ(line.find_first_not_of('x'), std::string_view::npos);
            }
        }
        std::fclose(file);
        std::vector<size_t> expected{1, c.skipped ? 0 : c.length};
        if (!tail.empty()) expected.push_back(1);
        EXPECT_EQ(lengths, expected);
        EXPECT_EQ(reader.error, 0);
    }
}
