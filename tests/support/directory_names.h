#pragma once

#include <string>
#include <vector>

// The names in `directory` that do not start with a dot, sorted; empty when it
// cannot be read.
std::vector<std::string> namesIn(const std::string& directory);
