#pragma once

#include <cstdlib>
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
    // Further descriptors the program keeps open under their own numbers (3 or above:
    // the three above take 0 to 2).
    std::vector<int> inherited;
    // A process group of its own: a Ctrl-C in the terminal then reaches this process
    // alone, which stops the child itself.
    bool ownProcessGroup = false;
    // SIGTERM to the child when this process ends, even when it is killed outright.
    // Such a child is made by fork and exec, which costs time in proportion to this
    // process's memory (about 20 ms from 500 MB); any other by posix_spawn.
    bool endWithParent = false;
    // A program name without a slash is looked up on $PATH (the changed one, when
    // `environment` sets it).
    bool searchPath = false;
};

// Starts `argv` (argv[0] the program) in a child process set up by `options`. Returns
// its id, or -1 with errno set when no process could be made or its program cannot be
// run (missing, not executable, a working directory that cannot be entered); a child
// with endWithParent, made before its program is tried, ends with exit status 127
// then instead, unless the program was not found on the PATH. Descriptors of this
// process other than the ones `options` names reach the program only where they were
// opened without close-on-exec (see openPipe). The program starts with no signal
// blocked and with SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE at their defaults; a
// signal sent to the child before its program runs is held until then, not lost.
pid_t spawnProcess(const std::vector<std::string>& argv, const SpawnOptions& options = {});

// The first directory of `path` (a $PATH value, entries separated by ':') that holds
// an executable regular file `name`, joined with it; empty when none does.
std::string findOnPath(const std::string& name, const char* path = std::getenv("PATH"));

// A pipe whose two ends close on exec, so that a child keeps only the end it is
// given. False when none could be made.
bool openPipe(int fds[2]);

// Waits for the child to end, through interruptions by signals. Its wait status
// (WIFEXITED and the rest apply), or -1 when `pid` is no child of this process.
int waitForProcess(pid_t pid);
