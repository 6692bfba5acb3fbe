#pragma once

#include "cli/option_scan.h"
#include "import/up_axis.h"

#include <cstdio>
#include <string>

// What the command line asks of quorvel: `quorvel [--up AXIS] [MODEL]`, `quorvel --help`
// or `quorvel --version`.
struct CommandLine {
    bool help = false;
    bool version = false;
    // The model file to show in the structure's place; empty for the shipped scene.
    std::string modelPath;
    // The axis of the model's file that points up.
    UpAxis up = UpAxis::PlusY;
};

// False, with `error` set, for an option it does not know or a second model. "--" ends
// the options, for a model whose name starts with '-'.
bool parseCommandLine(int argc, char** argv, CommandLine& line, std::string& error);

// Takes `argument` as the one positional MODEL argument, for quorvel and quorvel-capture
// alike: false, with `error` set, when a model has been named already.
bool takeModelArgument(const std::string& argument, std::string& modelPath, std::string& error);

// Takes the value of --up, for both programs: false, with `error` set, for a value that
// names no axis.
bool takeUpAxis(const OptionFound& found, UpAxis& up, std::string& error);

// The --up lines of both programs' --help, each starting with `indent` spaces and ending
// in a line feed, the option's text at column `textColumn`.
std::string upOptionHelp(int indent, int textColumn);

// The two usage lines.
void printUsage(std::FILE* to);
// The paragraph of both programs' --help about the model formats read, filled to
// `width` columns.
std::string modelFormatHelp(size_t width);
// The usage, what the program shows, its options, keys and files, and its exit status.
void printHelp(std::FILE* to);
// `program` and the version the build was made with: "quorvel 0.1.0".
void printVersion(std::FILE* to, const char* program = "quorvel");
