#pragma once

#include <string>

// A fresh folder of the test's own under $TMPDIR (or /tmp), named
// "quorvel-<name>-XXXXXX", removed with everything in it when the object goes: files
// and folders a test made read-only or unwritable go too, links are removed and never
// followed. A folder that cannot be made or removed is a failure of the running test.
class TemporaryDirectory {
  public:
    enum class OnFailure {
        remove,
        // Left in place when the running test has failed, for a look at what it wrote.
        keep,
    };

    // Absolute, with links resolved, without a trailing "/"; empty when no folder could
    // be made.
    const std::string path;

    explicit TemporaryDirectory(const std::string& name, OnFailure onFailure = OnFailure::remove);
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  private:
    OnFailure onFailure;
};
