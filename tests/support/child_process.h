#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A program started by a test with its standard output and error collected.
class ChildProcess {
  public:
    // Starts `argv` (argv[0] a path, or a name looked up on PATH) in `workingDirectory`;
    // each "NAME=value" of `environment` is set (an empty value unsets NAME) on top of
    // the test's own environment.
    ChildProcess(const std::vector<std::string>& argv, const std::string& workingDirectory,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits up to `seconds` for the exit; kills the program when it takes longer.
    // Returns the exit status, or -1 when it was killed or died by a signal.
    int wait(double seconds);
    bool running();
    pid_t processId() const { return pid; }

    // Everything the program has written so far (complete after wait()).
    std::string out();
    std::string err();

  private:
    void drain(bool block);

    pid_t pid = -1;
    int outFd = -1;
    int errFd = -1;
    int status = -2;
    std::string outText;
    std::string errText;
};
