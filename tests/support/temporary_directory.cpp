#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string makeFolder(const std::string& name) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base && *base ? base : "/tmp") + "/quorvel-" + name + "-XXXXXX";
    if (!mkdtemp(&pattern[0])) {
        ADD_FAILURE() << "cannot make the folder " << pattern << ": " << std::strerror(errno);
        return "";
    }
    // The programs the tests run print their working directory as the system gives it.
    char resolved[PATH_MAX];
    return realpath(pattern.c_str(), resolved) ? resolved : pattern;
}

// Removes `path` and all below it; on a failure `error` names the first path left and why.
void removeTree(const std::string& path, std::string& error) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT && error.empty()) error = path + ": " + std::strerror(errno);
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        // A folder's entries can be listed and removed only when it is readable,
        // searchable and writable.
        if ((info.st_mode & S_IRWXU) != S_IRWXU) chmod(path.c_str(), info.st_mode | S_IRWXU);
        std::vector<std::string> names;
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* entry = readdir(dir))
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        for (const std::string& entry : names)
            removeTree(path + "/" + entry, error);
        if (rmdir(path.c_str()) != 0 && error.empty()) error = path + ": " + std::strerror(errno);
    } else if (unlink(path.c_str()) != 0 && error.empty()) {
        error = path + ": " + std::strerror(errno);
    }
}

} // namespace

TemporaryDirectory::TemporaryDirectory(const std::string& name, OnFailure onFailure)
    : path(makeFolder(name)), onFailure(onFailure) {}

TemporaryDirectory::~TemporaryDirectory() {
    if (path.empty()) return;
    if (onFailure == OnFailure::keep && ::testing::Test::HasFailure()) {
        std::printf("left for a look: %s\n", path.c_str());
        return;
    }
    std::string error;
    removeTree(path, error);
    if (!error.empty()) ADD_FAILURE() << "cannot remove the temporary folder " << error;
}
