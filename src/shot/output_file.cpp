#include "shot/output_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int closeKeepingError(int fd, int error) {
    const int closed = close(fd) == 0 ? 0 : errno;
    // A file system that defers its writes may report a full disk only at the close.
    return error ? error : closed;
}

} // namespace

size_t extensionDot(const std::string& path) {
    // As std::filesystem tells it: a leading dot starts a name (".mp4"), not an extension.
    const size_t length = std::filesystem::path(path).extension().native().size();
    return length == 0 ? std::string::npos : path.size() - length;
}

int findOutputTarget(const std::string& path, OutputTarget& target) {
    std::string resolved = path;
    // As many links as the system follows itself in one lookup.
    for (int links = 0; links <= 40; ++links) {
        struct stat info;
        if (lstat(resolved.c_str(), &info) != 0) {
            if (errno != ENOENT) return errno;
            target = OutputTarget{resolved, false};
            return 0;
        }
        if (S_ISDIR(info.st_mode)) return EISDIR;
        if (!S_ISLNK(info.st_mode)) {
            target = OutputTarget{resolved, !S_ISREG(info.st_mode)};
            return 0;
        }
        std::string link(size_t(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = readlink(resolved.c_str(), link.data(), link.size());
        if (length < 0) return errno;
        if (size_t(length) >= link.size()) return ENAMETOOLONG;
        link.resize(size_t(length));
        resolved = (std::filesystem::path(resolved).parent_path() / link).string();
    }
    return ELOOP;
}

int createUniqueFile(const std::string& prefix, const std::string& suffix, std::string& name,
                     int& fd) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Seeded once from the system's entropy: programs started in the same instant
    // still draw different names, and a taken one only costs another draw.
    static std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tag(6, ' ');
        for (char& c : tag)
            c = letters[pick(random)];
        name = prefix + tag + suffix;
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

void temporaryNameParts(const std::string& path, bool keepExtension, std::string& prefix,
                        std::string& suffix) {
    const size_t dot = keepExtension ? extensionDot(path) : std::string::npos;
    if (dot == std::string::npos) {
        prefix = path + ".";
        suffix = ".part";
    } else {
        prefix = path.substr(0, dot + 1);
        suffix = ".part" + path.substr(dot);
    }
}

int putInPlace(const std::string& temporary, const std::string& path, WhenTaken whenTaken) {
    if (whenTaken == WhenTaken::keep) {
        // One call that fails when the name is taken; file systems without it take a
        // hard link, which fails the same way, and the temporary name is then dropped.
        if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
        if (link(temporary.c_str(), path.c_str()) != 0) return errno;
        unlink(temporary.c_str());
        return 0;
    }
    // Checked again at the end: what was a regular file or nothing when the writing
    // started may be something else by now.
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? EISDIR : EEXIST;
    return std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
}

int writeAll(int fd, const void* data, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        bytes += n;
        size -= size_t(n);
    }
    return 0;
}

int writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes,
                   WhenTaken whenTaken) {
    OutputTarget target;
    if (whenTaken == WhenTaken::keep) {
        // A name that is taken in any way, a link included, is someone else's.
        struct stat info;
        if (lstat(path.c_str(), &info) == 0) return EEXIST;
        target.path = path;
    } else if (const int error = findOutputTarget(path, target)) {
        return error;
    }
    if (target.inPlace) {
        const int fd = open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return errno;
        return closeKeepingError(fd, writeAll(fd, bytes.data(), bytes.size()));
    }
    std::string prefix, suffix, temporary;
    temporaryNameParts(target.path, false, prefix, suffix);
    int fd = -1;
    if (const int error = createUniqueFile(prefix, suffix, temporary, fd)) return error;
    int error = closeKeepingError(fd, writeAll(fd, bytes.data(), bytes.size()));
    if (!error) error = putInPlace(temporary, target.path, whenTaken);
    if (error) unlink(temporary.c_str());
    return error;
}
