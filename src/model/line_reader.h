#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

// Reads a text file line by line from large blocks. A line ends at a line feed; a
// carriage return just before it is dropped; a last line without a line feed still
// counts. Lines of any length are taken whole.
class LineReader {
  public:
    // Does not take ownership of `file`.
    explicit LineReader(std::FILE* file);

    // The next line, valid until the next call and followed in memory by at least
    // tokenizePadding readable bytes. False at the end of the file or at the first read
    // error.
    bool next(std::string_view& line);

    // 1-based number of the line that next() returned last.
    int lineNumber = 0;

  private:
    bool fill();

    std::FILE* file;
    std::unique_ptr<char[]> buffer;
    size_t capacity;
    size_t begin = 0;
    size_t end = 0;
    size_t scanned = 0;
    bool atEnd = false;
};
