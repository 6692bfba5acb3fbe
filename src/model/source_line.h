#pragma once

#include <cstdint>
#include <exception>
#include <string>

// Where a reader is: the path of the file being read and the number of its current
// line, for the messages of the line parsers, and what has been said once for the file.
struct SourceLine {
    std::string path;
    int64_t line = 0;
    // Two-number corners met without any normal defined above them.
    bool missingNormalsReported = false;
};

// Why reading stopped before the end of the file: reading the line after the current
// one failed with `readError` (an errno value; 0 when it did not fail, and nothing is
// printed), or handling the current line threw `failure`. Either way one line says the
// rest of the file is not read.
void reportEarlyStop(const SourceLine& source, int readError);
void reportEarlyStop(const SourceLine& source, const std::exception& failure);
