#pragma once

#include <string>
#include <sys/types.h>

// An X server of the test's own (Xvfb), so that a test that types into the program's
// window cannot reach, or be reached by, another test's window.
class PrivateDisplay {
  public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", or empty when the server could not be started.
    const std::string& name() const { return displayName; }

  private:
    pid_t pid = -1;
    std::string displayName;
};
