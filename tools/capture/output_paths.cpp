#include "output_paths.h"

#include "shot/output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The errno value that keeps files from being made in `directory`, or 0 when none does.
int unwritableReason(const std::string& directory) {
    struct stat info;
    if (stat(directory.c_str(), &info) != 0) return errno;
    // stat succeeded, so errno holds no reason and one is supplied.
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    // Making a file in a directory takes both write and search permission.
    if (access(directory.c_str(), W_OK | X_OK) != 0) return errno;
    return 0;
}

// The folder that holds `path`: "." for a bare name.
std::string folderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

} // namespace

bool prepareOutDirectory(const std::string& directory, std::string& error) {
    if (mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST) {
        error = "cannot make the directory " + directory + ": " + std::strerror(errno);
        return false;
    }
    // EEXIST is also what mkdir reports for a plain file of that name; this check catches it.
    if (const int reason = unwritableReason(directory)) {
        error = "cannot write in the directory " + directory + ": " + std::strerror(reason);
        return false;
    }
    return true;
}

bool checkVideoPath(const std::string& path, std::string& error) {
    // Where the video will go, as the writing itself finds it.
    OutputTarget target;
    int reason = findOutputTarget(path, target);
    if (reason == 0)
        reason = target.inPlace ? (access(target.path.c_str(), W_OK) == 0 ? 0 : errno)
                                : unwritableReason(folderOf(target.path));
    if (reason == 0) return true;
    error = "cannot write the video " + path + ": " + std::strerror(reason);
    return false;
}
