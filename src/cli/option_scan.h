#pragma once

#include <getopt.h>

#include <cstdio>
#include <functional>
#include <string>

// The command lines of the programs, benchmarks and tools, read with getopt_long.

// One option as the user wrote it: its name as given in messages ("--frames", "-n") and
// its value, null for an option without one.
struct OptionFound {
    int key;
    const char* name;
    const char* value;
};

// Reads argv[1..argc) as getopt_long does, with the long options of `longOptions` (ended
// by a zeroed entry; `val` is the key handed on, and an option with a letter in
// `shortOptions` has that letter as its key) and the short ones of `shortOptions`
// (getopt's letters, ':' after one that takes a value). Options and operands may come in
// any order; a value is written "--name value", "--name=value", "-n value" or "-nvalue";
// "--" ends the options, so that an operand may start with '-'. Each option goes to
// `take`, each operand to `operand`, in the order written; either may refuse it by
// returning false with `error` set. False, with `error` set, for an option that is
// unknown or ambiguous, lacks its value or is given one it does not take.
bool scanOptions(int argc, char** argv, const char* shortOptions, const option* longOptions,
                 const std::function<bool(const OptionFound&)>& take,
                 const std::function<bool(const char* operand)>& operand, std::string& error);

// `text` as a whole number from `low` to `high`: digits with an optional '-', nothing
// before or after them. False for anything else ("abc", "7x", "", "1e3", out of range).
bool readWholeNumber(const char* text, long long low, long long high, long long& value);
// `text` as a finite decimal number from `low` to `high`, nothing before or after it.
bool readNumber(const char* text, double low, double high, double& value);
// The refusal of `text` as the value of the option `name`: "option '--frames' takes a
// whole number from 1 to 1000000, not 'ten'".
std::string numberRefused(const char* name, bool whole, double low, double high, const char* text);

// Text in the quotes that messages put around options and values: 'text'.
std::string inQuotes(const std::string& text);

// What a program does after scanning its options (`read`: whether scanOptions took them):
// on a refusal, "PROGRAM: ERROR" and the usage line on standard error, status 2; for
// --help, the usage line on standard output, status 0; -1 when the program goes on.
// `usage` follows "usage: ", e.g. "[-n RUNS] [PROGRAM ...]" after the program's path.
int answerOptions(bool read, bool help, const char* program, const char* path,
                  const std::string& error, const char* usage);

// Flushes `stream` and tells whether everything written to it so far got out; when not,
// prints "PROGRAM: write error: REASON" on standard error. For output a program must not
// end with status 0 without, such as --help written to a full disk.
bool finishOutput(std::FILE* stream, const char* program);
