#pragma once

#include <string>

// The quorvel-capture of this build, beside the program in the build folder.
inline std::string captureBinary() {
    const std::string program = QUORVEL_BINARY;
    return program.substr(0, program.rfind('/')) + "/quorvel-capture";
}
