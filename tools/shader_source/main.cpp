// shader_source FILE: the light-shaft program's fragment file FILE as the program hands
// it to the GL, with the constants the C++ shares with it; for checking the file with
// other front ends (tools/ci/glsl.sh).
#include "app/shaft_program.h"
#include "gl/shader_loader.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: shader_source FILE\n");
        return 2;
    }
    std::string source;
    if (!readShaderSource(argv[1], source)) {
        std::fprintf(stderr, "shader_source: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text = withPrelude(source, shaftProgramPrelude());
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return 1;
    return 0;
}
