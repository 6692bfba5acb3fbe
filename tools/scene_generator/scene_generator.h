#pragma once

#include <string>
#include <vector>

// Writes the whole scene into a directory: the four models, their material libraries and
// every image those name. Returns the names of the files written, or an empty list when
// a file could not be written (the message goes to standard error).
std::vector<std::string> generateScene(const std::string& directory);
