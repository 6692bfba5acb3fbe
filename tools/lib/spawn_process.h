#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// How spawnProcess sets a child up before it runs its program.
struct SpawnOptions {
    // Where the program starts; empty: this process's working directory.
    std::string workingDirectory;
    // "NAME=value" entries set on top of this process's environment; an empty value
    // ("NAME=" or "NAME") unsets NAME.
    std::vector<std::string> environment;
    // Descriptors that become the child's standard input, output and error; -1 leaves
    // this process's own.
    int input = -1;
    int output = -1;
    int errors = -1;
    // Further descriptors the program keeps open under their own numbers.
    std::vector<int> inherited;
    // A process group of its own: a Ctrl-C in the terminal then reaches this process
    // alone, which stops the child itself.
    bool ownProcessGroup = false;
    // SIGTERM to the child when this process ends, even when it is killed outright.
    bool endWithParent = false;
    // A program name without a slash is looked up on $PATH (the changed one, when
    // `environment` sets it).
    bool searchPath = false;
};

// Starts `argv` (argv[0] the program) in a child process set up by `options`. Returns
// its id, or -1 when no process could be made. A program that cannot be run ends
// with exit status 127. Descriptors of this process other than the ones `options`
// names reach the program only where they were opened without close-on-exec (see
// openPipe).
pid_t spawnProcess(const std::vector<std::string>& argv, const SpawnOptions& options = {});

// A pipe whose two ends close on exec, so that a child keeps only the end it is
// given. False when none could be made.
bool openPipe(int fds[2]);

// Waits for the child to end, through interruptions by signals. Its wait status
// (WIFEXITED and the rest apply), or -1 when `pid` is no child of this process.
int waitForProcess(pid_t pid);
