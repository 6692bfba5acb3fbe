#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Files that appear whole or not at all. A file is written under a temporary name of
// its own, created exclusively in the same folder, and given its name once complete;
// no name of anyone else's is ever written over, and a file that is not a regular one
// is never renamed over. Each operation returns 0 or the errno value of what failed.

// What a finished file does when its name is taken.
enum class WhenTaken {
    replace, // a regular file of that name is replaced, as a tool's output is
    keep     // EEXIST: the file there stays, and the caller may pick another name
};

// Where the bytes for `path` go. A symbolic link is followed to the file it names,
// which is made when missing; a device, FIFO or socket is written in place, since a
// rename would put a regular file where it was. A directory is EISDIR.
struct OutputTarget {
    std::string path;     // `path` with its links followed
    bool inPlace = false; // an existing file that is not a regular one
};
int findOutputTarget(const std::string& path, OutputTarget& target);

// Creates `prefix` + six random letters or digits + `suffix` with O_EXCL, mode 0666
// less the umask, trying other letters while the name is taken. `name` is the file
// made; `fd` its descriptor, open for writing with close-on-exec.
int createUniqueFile(const std::string& prefix, const std::string& suffix, std::string& name,
                     int& fd);

// The temporary name createUniqueFile makes for a file of `path` (a path or a file
// name): "shot.png" gets "shot.png.XXXXXX.part". With `keepExtension` the extension
// stays last, "run.mp4" getting "run.XXXXXX.part.mp4", for programs that choose the
// format of what they write by its name.
void temporaryNameParts(const std::string& path, bool keepExtension, std::string& prefix,
                        std::string& suffix);

// The dot that starts the extension of the file name in `path`; npos when it has none
// (a leading dot, as in ".mp4", starts a name, not an extension).
size_t extensionDot(const std::string& path);

// Gives the complete file `temporary` the name `path`, in the same folder. On failure
// `temporary` is left as it is.
int putInPlace(const std::string& temporary, const std::string& path, WhenTaken whenTaken);

// Writes all of `size` bytes to `fd`, through interruptions and partial writes.
int writeAll(int fd, const void* data, size_t size);

// `bytes` as the file at `path`, by the rules above: complete, or not at all and no
// temporary file left behind. A target written in place gets the bytes directly.
int writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes,
                   WhenTaken whenTaken);
