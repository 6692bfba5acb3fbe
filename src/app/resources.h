#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The directory every data file is read from, written as ".\ressources\" (the working
// directory's); readers put it in front of the bare file name and print the path in
// that form. findResourceDirectory may set it to the installed data folder instead, an
// absolute path in the system's own form ending in '/'.
constexpr const char* kWorkingResourceDirectory = ".\\ressources\\";
extern std::string resourceDirectory;

// The shipped scene's model files. A working directory's ressources/ that lacks any of
// them is not the scene, and does not hide the installed one.
constexpr const char* kSceneModelFiles[] = {"TENSO.OBJ", "IKAL.OBJ", "SKY1.OBJ", "SKY2.OBJ"};

// Where the data are read from, as findResourceDirectory found them: the working
// directory's ressources/ (as in a source tree) or a folder a caller set, the installed
// data folder, or none. The working directory's until findResourceDirectory runs.
enum class ResourceOrigin { workingDirectory, installed, missing };
extern ResourceOrigin resourceOrigin;

// The path as the operating system takes it: a path that starts with resourceDirectory
// has that part in the system's form (".\\ressources\\" becomes "./ressources/"); the
// rest, and any other path, is taken as written, where a backslash is part of a name.
std::string nativePath(const std::string& path);

// A file name read from a data file, as the system takes it below the folder `directory`
// (a path as openResource takes it): as written when a file of that name lies there,
// else with its backslashes as slashes, as files written on Windows separate folders.
std::string nativeName(const std::string& directory, std::string_view name);

// Opens a path formed with resourceDirectory, or any other, for reading (binary):
// openRegularFile on its nativePath.
std::FILE* openResource(const std::string& path);

// Opens a path for reading (binary); the one place files are opened. Only a regular file
// opens: a directory, a FIFO or a device gives null with errno EINVAL, and opening never
// waits (a FIFO without a writer included). The caller closes the file.
std::FILE* openRegularFile(const std::string& path);

// When set, told of every path openRegularFile finds missing (errno ENOENT): the page
// fetches the files a model names once its reader has asked for them.
extern void (*missingFileObserver)(const std::string& path);

// Why openRegularFile failed with `error` (its errno), as a message says it.
const char* openFailureReason(int error);
// The same for the file at `path` (a path openRegularFile takes), saying what it is when
// it is no regular file: "a FIFO, not a regular file" (a directory, a socket, a device).
std::string openFailureReason(const std::string& path, int error);

// Prints "<path>: <reason>\n" on standard output: why a file that a "Could not load"
// or "Could not locate" line names was not opened (`error` as openRegularFile left it).
void reportOpenFailure(const std::string& path, int error);

// True when a file name read from a data file stays inside the resource directory:
// not empty, not absolute, no drive letter and no ".." component (either separator).
bool isContainedName(const std::string& name);

// Settles resourceDirectory and resourceOrigin. The working directory's ressources/ is
// read when it holds kSceneModelFiles; else the installed data folder when it exists
// (installedResourceDirectory); else the working directory's ressources/ when there is
// one at all. A folder other than the working directory's that a caller put in
// resourceDirectory is kept when it exists. Gives true when a folder was found; else
// prints one line naming resourceDirectory and the working directory and gives false.
bool findResourceDirectory();

// The data folder of an installed program, found from its own executable: share/quorvel/
// ressources beside the bin folder that holds it (the layout comes from the build's
// install rules). An absolute path ending in '/'; empty when the executable's path
// cannot be read. Whether the folder exists is not checked.
std::string installedResourceDirectory();

// Prints "<path>:<line>: <message>\n" on standard output: the form of every message
// about a line of a resource file. `line` is 1-based.
void reportLine(const std::string& path, int64_t line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void reportLineV(const std::string& path, int64_t line, const char* format, va_list args);

// A piece of a resource file as the messages quote it: in single quotes, control bytes
// written as \xNN, and a piece longer than quotedLength bytes cut there and followed by
// "... (<size> bytes)".
std::string quotedToken(std::string_view text);
constexpr size_t quotedLength = 128;

// Prints the "read error" line for a file whose reading failed with `error` (an errno
// value) at `line`.
void reportReadError(const std::string& path, int64_t line, int error);
