#pragma once

#include <cstdio>
#include <string>

// What the command line asks of quorvel: `quorvel [MODEL.obj]`, `quorvel --help` or
// `quorvel --version`.
struct CommandLine {
    bool help = false;
    bool version = false;
    // The OBJ file to show in the structure's place; empty for the shipped scene.
    std::string modelPath;
};

// False, with `error` set, for an option it does not know or a second model. "--" ends
// the options, for a model whose name starts with '-'.
bool parseCommandLine(int argc, char** argv, CommandLine& line, std::string& error);

// Takes `argument` as the one positional MODEL argument, for quorvel and quorvel-capture
// alike: false, with `error` set, when a model has been named already.
bool takeModelArgument(const std::string& argument, std::string& modelPath, std::string& error);

// The two usage lines.
void printUsage(std::FILE* to);
// The usage, what the program shows, its options, keys and files, and its exit status.
void printHelp(std::FILE* to);
// `program` and the version the build was made with: "quorvel 0.1.0".
void printVersion(std::FILE* to, const char* program = "quorvel");
