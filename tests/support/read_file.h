#pragma once

#include <string>

// The whole file, byte for byte; empty when it cannot be read.
std::string readFile(const std::string& path);
