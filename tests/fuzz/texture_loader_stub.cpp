// Stands in for src/gl/texture_loader.cpp in the fuzzer: a texture name per call, no
// image and no GL.
#include "gl/texture_loader.h"

#include <cstring>

int32_t loadTexture(const char* path) {
    static int32_t next = 1;
    return std::strlen(path) % 3 == 0 ? 0 : next++;
}
