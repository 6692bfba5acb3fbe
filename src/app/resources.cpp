#include "app/resources.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string resourceDirectory = ".\\ressources\\";
void (*missingFileObserver)(const std::string& path) = nullptr;

std::string nativePath(const std::string& path) {
    std::string result = path;
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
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

bool isContainedName(const std::string& name) {
    if (name.empty()) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

namespace {

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string installedResourceDirectory() {
    // The build passes where the data lie relative to the executable's folder.
#ifndef QUORVEL_INSTALLED_RESSOURCES
#error "QUORVEL_INSTALLED_RESSOURCES: the data folder relative to the installed executable's"
#endif
    std::string executable(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", executable.data(), executable.size());
        if (n < 0) return "";
        if (size_t(n) < executable.size()) {
            executable.resize(size_t(n));
            break;
        }
        executable.resize(executable.size() * 2);
    }
    std::string directory = executable.substr(0, executable.rfind('/'));
    const std::string relative = QUORVEL_INSTALLED_RESSOURCES;
    for (size_t start = 0; start < relative.size();) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        if (part == "..") {
            const size_t slash = directory.rfind('/');
            directory.erase(slash == std::string::npos ? 0 : slash);
        } else if (!part.empty() && part != ".") {
            directory += "/" + part;
        }
        start = end + 1;
    }
    return directory + "/";
}

bool findResourceDirectory() {
    if (isDirectory(nativePath(resourceDirectory))) return true;
    const std::string installed = installedResourceDirectory();
    if (!installed.empty() && isDirectory(installed)) {
        resourceDirectory = installed;
        return true;
    }
    char* workingDirectory = getcwd(nullptr, 0);
    std::printf("No resource directory '%s' in the working directory '%s': shaders, models and "
                "textures will be missing.\n",
                resourceDirectory.c_str(), workingDirectory ? workingDirectory : "(unknown)");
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
    size_t shown = text.size() > quotedLength ? quotedLength : text.size();
    for (size_t i = 0; i < shown; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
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
