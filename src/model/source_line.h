#pragma once

#include <string>

// Where a reader is: the path of the file being read and the number of its current
// line, for the messages of the line parsers.
struct SourceLine {
    std::string path;
    int line = 0;
};
