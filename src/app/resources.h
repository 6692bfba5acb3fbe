#pragma once

#include <cstdio>
#include <string>

// The directory every data file is read from, written as ".\ressources\"; readers
// put it in front of the bare file name and print the path in that form.
extern std::string resourceDirectory;

// The path as the operating system takes it: backslashes become slashes.
std::string nativePath(const std::string& path);

// Opens a path formed with resourceDirectory; the one place files are opened.
// Returns null when the file cannot be opened. The caller closes the file.
std::FILE* openResource(const std::string& path, const char* mode);

// True when a file name read from a data file stays inside the resource directory:
// not empty, not absolute, no drive letter and no ".." component (either separator).
bool isContainedName(const std::string& name);
