#pragma once

#include <string>
#include <sys/types.h>

// An X server of the test's own (Xvfb), so that a test that types into the program's
// window cannot reach, or be reached by, another test's window.
class PrivateDisplay {
  public:
    // Whether the server resets when its last client leaves, as a plain Xvfb does (and
    // drops or refuses the clients that connect meanwhile); by default it never does.
    enum class Reset { never, whenLastClientLeaves };

    explicit PrivateDisplay(Reset reset = Reset::never);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", or empty when the server could not be started.
    const std::string& name() const { return displayName; }

  private:
    pid_t pid = -1;
    std::string displayName;
};
