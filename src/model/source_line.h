#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <set>
#include <string>
#include <string_view>

class LineReader;

// Where a reader is: the path of the file being read and the number of its current
// line, for the messages of the line parsers, and what has been said once for the file.
struct SourceLine {
    std::string path;
    int64_t line = 0;
    // The keywords of this file that no parser takes, each reported at its first line.
    std::set<std::string, std::less<>> unknownKeywords;
};

// Why reading stopped before the end of the file: reading the line after the current
// one failed (the reader's error, an errno value; nothing is printed when it did not
// fail), the file is not text the reader takes (UTF-16), or handling the current line
// threw `failure`. Each says in one line that the rest of the file is not read.
void reportEarlyStop(const SourceLine& source, const LineReader& reader);
void reportEarlyStop(const SourceLine& source, const std::exception& failure);

// Says, when the line the reader returned last was one too long to be read, that it was
// skipped; false (and nothing said) for any other line.
bool reportSkippedLine(const SourceLine& source, const LineReader& reader);

// Says, at the first line that has it, that `keyword` is not one the reader takes and
// that its lines are skipped; later lines with it are skipped silently.
void reportUnknownKeyword(SourceLine& source, std::string_view keyword);
