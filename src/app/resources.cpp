#include "app/resources.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

std::string resourceDirectory = kWorkingResourceDirectory;
void (*missingFileObserver)(const std::string& path) = nullptr;

namespace {

std::string withSlashes(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
}

bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

} // namespace

std::string nativePath(const std::string& path) {
    if (path.compare(0, resourceDirectory.size(), resourceDirectory) != 0) return path;
    return withSlashes(resourceDirectory) + path.substr(resourceDirectory.size());
}

std::string nativeName(const std::string& directory, std::string_view name) {
    if (name.find('\\') == std::string_view::npos ||
        exists(nativePath(directory + std::string(name))))
        return std::string(name);
    return withSlashes(name);
}

std::FILE* openResource(const std::string& path) {
    return openRegularFile(nativePath(path));
}

std::FILE* openRegularFile(const std::string& path) {
    // Without O_NONBLOCK opening a FIFO waits for a writer, and a directory opens and
    // reads as an empty file; fstat on the open file tells what it really is.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT && missingFileObserver) {
            missingFileObserver(path);
            errno = ENOENT;
        }
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

const char* openFailureReason(int error) {
    return error == EINVAL ? "not a regular file" : std::strerror(error);
}

std::string openFailureReason(const std::string& path, int error) {
    // A socket cannot be opened at all (ENXIO); other kinds open and are refused.
    struct stat info;
    if ((error == EINVAL || error == ENXIO) && stat(path.c_str(), &info) == 0) {
        const char* kind = S_ISDIR(info.st_mode)                            ? "a directory"
                           : S_ISFIFO(info.st_mode)                         ? "a FIFO"
                           : S_ISSOCK(info.st_mode)                         ? "a socket"
                           : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                            : nullptr;
        if (kind) return std::string(kind) + ", not a regular file";
    }
    return openFailureReason(error);
}

void reportOpenFailure(const std::string& path, int error) {
    std::printf("%s: %s\n", path.c_str(), openFailureReason(nativePath(path), error).c_str());
}

bool isContainedName(const std::string& name) {
    // "C:" is a drive on the system the data files were first written for.
    if (name.empty() || (name.size() >= 2 && name[1] == ':')) return false;
    // Either separator separates folders here: a name climbing out with backslashes is
    // refused as one with slashes is.
    const std::filesystem::path path(withSlashes(name));
    if (path.has_root_directory()) return false;
    for (const std::filesystem::path& part : path)
        if (part == "..") return false;
    return true;
}

ResourceOrigin resourceOrigin = ResourceOrigin::workingDirectory;

namespace {

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool holdsTheSceneModels(const std::string& directory) {
    std::error_code error;
    for (const char* name : kSceneModelFiles)
        if (!std::filesystem::is_regular_file(std::filesystem::path(directory) / name, error))
            return false;
    return true;
}

} // namespace

std::string installedResourceDirectory() {
    // The build passes where the data lie relative to the executable's folder.
#ifndef QUORVEL_INSTALLED_RESSOURCES
#error "QUORVEL_INSTALLED_RESSOURCES: the data folder relative to the installed executable's"
#endif
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "";
    // Folded as written, ".." taking off the folder before it, so that the path printed
    // is the layout's own, whatever links lie on the way.
    const std::filesystem::path directory =
        (executable.parent_path() / QUORVEL_INSTALLED_RESSOURCES).lexically_normal();
    std::string text = directory.string();
    if (text.back() != '/') text += '/';
    return text;
}

bool findResourceDirectory() {
    const std::string given = nativePath(resourceDirectory);
    const bool givenExists = isDirectory(given);
    // A folder of that name is common (the French word, an empty one left over): unless
    // it holds the scene, it must not hide the installed data.
    if (givenExists &&
        (resourceDirectory != kWorkingResourceDirectory || holdsTheSceneModels(given))) {
        resourceOrigin = ResourceOrigin::workingDirectory;
        return true;
    }
    const std::string installed = installedResourceDirectory();
    if (!installed.empty() && isDirectory(installed)) {
        resourceDirectory = installed;
        resourceOrigin = ResourceOrigin::installed;
        return true;
    }
    // A build that is not installed reads whatever the working directory has.
    if (givenExists) {
        resourceOrigin = ResourceOrigin::workingDirectory;
        return true;
    }
    resourceOrigin = ResourceOrigin::missing;
    char* workingDirectory = getcwd(nullptr, 0);
    const std::string alsoTried =
        installed.empty() ? std::string() : ", nor the installed one '" + installed + "'";
    std::printf("No resource directory '%s' in the working directory '%s'%s: shaders, models "
                "and textures will be missing.\n",
                resourceDirectory.c_str(), workingDirectory ? workingDirectory : "(unknown)",
                alsoTried.c_str());
    std::free(workingDirectory);
    return false;
}

void reportLineV(const std::string& path, int64_t line, const char* format, va_list args) {
    std::printf("%s:%lld: ", path.c_str(), static_cast<long long>(line));
    std::vprintf(format, args);
    std::putchar('\n');
}

void reportLine(const std::string& path, int64_t line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    reportLineV(path, line, format, args);
    va_end(args);
}

std::string quotedToken(std::string_view text) {
    std::string result = "'";
    // A text of 200 bytes shows its first 128, then "... (200 bytes)"; the count is of the
    // original bytes, not of the escapes.
    size_t shown = text.size() > quotedLength ? quotedLength : text.size();
    for (size_t i = 0; i < shown; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            // Room for the backslash, the x, two hex digits and the terminator: a tab becomes
            // \x09.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            result += escape;
        } else {
            result += char(c);
        }
    }
    result += '\'';
    if (shown < text.size()) result += "... (" + std::to_string(text.size()) + " bytes)";
    return result;
}

void reportReadError(const std::string& path, int64_t line, int error) {
    reportLine(path, line, "read error (%s); the rest of the file is not read",
               std::strerror(error));
}
