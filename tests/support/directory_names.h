#pragma once

#include <string>
#include <vector>

// The names in `directory` that do not start with a dot, sorted; empty when it
// cannot be read.
std::vector<std::string> namesIn(const std::string& directory);

// Removes `path` and all below it; one that is not there is no error.
void removeTree(const std::string& path);
// removeTree, unless the running test has failed: its files are then kept to look at.
void removeTreeUnlessFailed(const std::string& path);
