/*
 * Copies a file's bytes into a string through its stream buffer.
 */
#include "support/read_file.h"

#include <fstream>
#include <sstream>

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
